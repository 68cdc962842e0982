#include "text/Numbers.h"

#include <charconv>

namespace velquo {

std::string FormatNumber(int32_t n) {
    return std::to_string(n);
}

std::optional<int32_t> ParseWholeNumber(std::string_view text) {
    // from_chars takes a minus but no plus, and no sign after a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int32_t NumberOrDefault(std::string_view text, int32_t fallback) {
    return ParseWholeNumber(text).value_or(fallback);
}

}  // namespace velquo
