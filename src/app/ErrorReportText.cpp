#include "app/ErrorReportText.h"

namespace velquo {

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    // A UTF-8 multi-byte character ends in a byte of 0x80 or more, which sorts after "." as the
    // character itself does.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

}  // namespace velquo
