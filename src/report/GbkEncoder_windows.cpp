#include <windows.h>

#include "report/GbkEncoder.h"

namespace velquo {

struct GbkEncoder::Converter {};

GbkEncoder::GbkEncoder() = default;

GbkEncoder::~GbkEncoder() = default;

bool GbkEncoder::Append(char32_t codePoint, std::string& out) {
    // Beyond the basic plane GBK has nothing; a UTF-16 surrogate pair would only be refused.
    if (IsPrivateUse(codePoint) || codePoint > 0xFFFF) return false;
    const wchar_t wide = static_cast<wchar_t>(codePoint);
    char bytes[8];
    BOOL usedDefault = FALSE;
    // No best fit ("ä" as "a"), and the used-default flag tells a character the code page lacks
    // from a real "?".
    const int length =
        WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    out.append(bytes, static_cast<size_t>(length));
    return true;
}

}  // namespace velquo
