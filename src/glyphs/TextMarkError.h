#pragma once
// Why a text cannot be drawn: said in English for the command line and in Chinese for the window.

#include <stdexcept>
#include <string>

namespace velquo {

class TextMarkError : public std::runtime_error {
public:
    TextMarkError(const std::string& english, std::string chinese)
        : std::runtime_error(english), chinese_(std::move(chinese)) {}
    // The same reason in the window's language.
    const std::string& ChineseText() const { return chinese_; }

private:
    std::string chinese_;
};

// --font names a family that no installed font has.
TextMarkError FontNotFound(const std::string& family);
// --font names a file that FreeType cannot read as an OpenType or TrueType font.
TextMarkError FontFileUnreadable(const std::string& path);
// No font is named and none of the fonts that hold Chinese is installed.
TextMarkError NoDefaultFont();
// No installed font has the character c, so it could only be drawn as an empty box.
TextMarkError MissingCharacter(char32_t c);
// The text is empty or holds only blanks and line breaks.
TextMarkError NothingToDraw();
// The text's bytes are no UTF-8.
TextMarkError TextNotUtf8();

}  // namespace velquo
