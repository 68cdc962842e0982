#pragma once
// A text mark's text as lines of characters.

#include <string>
#include <string_view>
#include <vector>

namespace velquo {

// The characters of text (UTF-8), a line at each line feed, carriage return or the two together.
// A tab counts as a blank; other control characters are left out. TextNotUtf8 for bytes that are
// no UTF-8.
std::vector<std::u32string> TextLines(std::string_view text);

// Whether c takes no room and draws nothing whatever the font (Unicode's default-ignorable code
// points: joiners, variation selectors, bidirectional marks, ...), so that no font needs a glyph
// for it.
bool IsDefaultIgnorable(char32_t c);

// Whether c draws nothing but space (blanks of any width).
bool IsBlank(char32_t c);

}  // namespace velquo
