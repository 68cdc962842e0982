#pragma once
// UTF-8, one character at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace velquo {

// The code point of the UTF-8 sequence at text[at], and its length; a length of 0 when the bytes
// there are no valid sequence (a stray or overlong byte, a surrogate, beyond U+10FFFF).
std::pair<char32_t, size_t> DecodeUtf8At(std::string_view text, size_t at);

// c (at most U+10FFFF, no surrogate) as UTF-8 at the end of out.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace velquo
