#include "glyphs/TextLines.h"

#include "glyphs/TextMarkError.h"
#include "text/Utf8.h"

namespace velquo {

std::vector<std::u32string> TextLines(std::string_view text) {
    std::vector<std::u32string> lines(1);
    bool afterReturn = false;
    for (size_t at = 0; at < text.size();) {
        const auto [c, length] = DecodeUtf8At(text, at);
        if (length == 0) throw TextNotUtf8();
        at += length;
        const bool lineFeedAfterReturn = c == U'\n' && afterReturn;
        afterReturn = c == U'\r';
        if (lineFeedAfterReturn) continue;
        if (c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029) {
            lines.emplace_back();
        } else if (c == U'\t') {
            lines.back() += U' ';
        } else if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) {
            lines.back() += c;
        }
    }
    return lines;
}

bool IsDefaultIgnorable(char32_t c) {
    // DerivedCoreProperties.txt, Default_Ignorable_Code_Point.
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 ||
           c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace velquo
