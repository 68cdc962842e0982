#include "compress/SizeBudget.h"

#include <limits>

namespace velquo {

std::optional<uint64_t> ParseByteSize(std::string_view text) {
    uint64_t unit = 1;
    if (!text.empty()) {
        const char last = text.back();
        if (last == 'K' || last == 'k') unit = 1024;
        if (last == 'M' || last == 'm') unit = 1024 * 1024;
        if (unit != 1) text.remove_suffix(1);
    }
    // Whole part and fraction as integers: exact, with no floating-point rounding at the edges.
    uint64_t whole = 0, fraction = 0, fractionScale = 1;
    bool digits = false, point = false;
    constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (!point) {
            if (whole > (Max - digit) / 10) return std::nullopt;
            whole = whole * 10 + digit;
        } else if (fractionScale < uint64_t{1000000000000}) {  // further digits are below a byte
            fraction = fraction * 10 + digit;
            fractionScale *= 10;
        }
    }
    if (!digits || (point && unit == 1)) return std::nullopt;  // no fractions of a byte
    if (whole > Max / unit) return std::nullopt;
    return whole * unit + fraction * unit / fractionScale;
}

std::string ByteSizeText(uint64_t bytes) {
    if (bytes != 0 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + "M";
    if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + "K";
    return std::to_string(bytes);
}

}  // namespace velquo
