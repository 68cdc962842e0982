#include "report/GbkText.h"

#include <cstdint>

#include "report/GbkEncoder.h"

namespace velquo {

namespace {

// Length of the UTF-8 sequence at text[0] and its code point, or 0 when it is not a valid one.
size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    size_t length;
    char32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

std::string CharacterReference(char32_t codePoint) {
    return "&#" + std::to_string(codePoint) + ";";
}

}  // namespace

std::string GbkForHtml(std::string_view utf8) {
    GbkEncoder encoder;
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (static_cast<uint8_t>(utf8[0]) < 0x80) {  // ASCII, the same in GBK
            out += utf8[0];
            utf8.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const size_t length = DecodeUtf8(utf8, codePoint);
        if (length == 0) {  // bytes that are no UTF-8 character
            out += CharacterReference(U'\uFFFD');
            utf8.remove_prefix(1);
            continue;
        }
        if (!encoder.Append(codePoint, out)) out += CharacterReference(codePoint);
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace velquo
