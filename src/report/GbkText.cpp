#include "report/GbkText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace velquo {

namespace {

class Converter {
public:
    Converter() : cd_(iconv_open("GBK", "UTF-8")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter on this system");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t Handle() const { return cd_; }

private:
    iconv_t cd_;
};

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
    const Converter converter;
    std::string out;
    out.reserve(utf8.size());
    char buffer[4096];
    while (!utf8.empty()) {
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(converter.Handle(), &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        utf8.remove_prefix(utf8.size() - inLeft);
        if (result != static_cast<size_t>(-1)) break;
        if (error == E2BIG) continue;
        // EILSEQ or EINVAL: a character GBK lacks, or bytes that are no UTF-8 character.
        char32_t codePoint = 0;
        const size_t length = DecodeUtf8(utf8, codePoint);
        out += CharacterReference(length == 0 ? U'\uFFFD' : codePoint);
        utf8.remove_prefix(length == 0 ? 1 : length);
        iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace velquo
