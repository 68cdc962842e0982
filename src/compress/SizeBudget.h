#pragma once
// A limit on the bytes of every output file, and the lowest quality the search for it may go to.
//
// Sizes are written as a byte count ("153600"), or with K or M ("150K", "1.5M"), which count 1024
// and 1024 × 1024 bytes, as file managers and upload forms mean them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velquo {

inline constexpr int32_t DefaultMinQuality = 40;

struct SizeBudget {
    std::optional<uint64_t> MaxBytes;  // none: no budget, every output is made as it always was
    int32_t MinQuality = DefaultMinQuality;

    bool On() const { return MaxBytes.has_value(); }
};

// The largest budget taken: far above what any picture the program takes on encodes to.
inline constexpr uint64_t MaxBudgetBytes = uint64_t{1} << 30;

// The bytes text names: digits with at most one decimal point, then nothing, K or M (either case).
// A fraction of a byte is dropped. Nothing when text is no size or names more than 2^64 bytes.
std::optional<uint64_t> ParseByteSize(std::string_view text);

// bytes as the shortest of "N", "NK" or "NM" that names them exactly ("100K", "1536", "2M").
std::string ByteSizeText(uint64_t bytes);

}  // namespace velquo
