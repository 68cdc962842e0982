#pragma once

#include <string>
#include <string_view>

namespace velquo {

// text with its ASCII capitals in lower case; every other byte, multi-byte characters included,
// as it was. File-name rules compare extensions this way, never by locale.
inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace velquo
