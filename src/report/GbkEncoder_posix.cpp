#include <iconv.h>

#include <stdexcept>

#include "report/GbkEncoder.h"

namespace velquo {

struct GbkEncoder::Converter {
    iconv_t Handle = iconv_open("GBK", "UTF-32LE");
};

GbkEncoder::GbkEncoder() : converter_(std::make_unique<Converter>()) {
    if (converter_->Handle == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no GBK converter on this system");
}

GbkEncoder::~GbkEncoder() {
    iconv_close(converter_->Handle);
}

bool GbkEncoder::Append(char32_t codePoint, std::string& out) {
    if (IsPrivateUse(codePoint)) return false;
    char in[4] = {static_cast<char>(codePoint & 0xFF), static_cast<char>(codePoint >> 8 & 0xFF),
                  static_cast<char>(codePoint >> 16 & 0xFF), 0};
    char bytes[8];
    char* inPtr = in;
    char* outPtr = bytes;
    size_t inLeft = sizeof in, outLeft = sizeof bytes;
    iconv(converter_->Handle, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter_->Handle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return false;
    out.append(bytes, static_cast<size_t>(outPtr - bytes));
    return true;
}

}  // namespace velquo
