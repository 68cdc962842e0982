#include "report/GbkText.h"

#include <cstdint>

#include "report/GbkEncoder.h"
#include "text/Utf8.h"

namespace velquo {

namespace {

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
        const auto [codePoint, length] = DecodeUtf8At(utf8, 0);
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
