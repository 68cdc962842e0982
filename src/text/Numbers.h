#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquo {

// Decimal text of n: a leading minus for negative values, no leading zeros or blanks.
std::string FormatNumber(int32_t n);

// text as a whole decimal integer with an optional sign, or nothing when it is empty, holds
// anything else, or lies outside the 32-bit signed range.
std::optional<int32_t> ParseWholeNumber(std::string_view text);

// text read as a whole decimal integer with an optional sign, or fallback when it is empty,
// holds anything else, or lies outside the 32-bit signed range.
int32_t NumberOrDefault(std::string_view text, int32_t fallback);

}  // namespace velquo
