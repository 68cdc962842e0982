#pragma once

#include <string>
#include <string_view>

namespace velquo {

// c's simple case folding (Unicode's CaseFolding.txt, status C and S): the one character that c
// and its other letter cases all fold to ("A" and "a" to "a", "Σ", "σ" and "ς" to "σ", "ẞ" to
// "ß", the Kelvin sign to "k"); c itself when it has none.
char32_t SimpleCaseFold(char32_t c);

// text with every character simple-case-folded: two names that a file system ignoring letter case
// holds as one file fold to the same text. Bytes that are not part of a valid UTF-8 sequence are
// kept as they are.
std::string FoldCase(std::string_view text);

}  // namespace velquo
