#pragma once
// Texts kept in packed form: 6 bits a character, alphabet "0" (0) to "o" (63).
// A byte below "0" stands for itself and ends any group in progress.

#include <string>
#include <string_view>

namespace velquo {

// Turns a packed text into its plain bytes. Pure and safe to call from any thread.
std::string UnpackText(std::string_view packed);

// The inverse for any bytes: three plain bytes become four packed characters, a shorter tail
// becomes one character more than its length. UnpackText(PackText(x)) == x.
std::string PackText(std::string_view plain);

}  // namespace velquo
