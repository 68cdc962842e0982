#pragma once
// The URL encoding of edition texts: "%XX" for a byte, "+" for a space, "%%" for a percent sign.

#include <optional>
#include <string>
#include <string_view>

namespace velquo {

// Reads text byte by byte: "%%" gives "%", "%" and two hexadecimal digits (either case) give that
// byte, "+" gives a space, any other byte is copied. A "%" followed by fewer than two bytes, or by
// two that are not hexadecimal digits, makes the whole decoding fail: nothing is returned.
std::optional<std::string> UrlDecode(std::string_view text);

// The inverse for any bytes: letters, digits and "-_.~" stay, a space becomes "+", everything
// else "%XX" in capitals. UrlDecode(UrlEncode(x)) == x.
std::string UrlEncode(std::string_view bytes);

}  // namespace velquo
