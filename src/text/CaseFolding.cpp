#include "text/CaseFolding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "text/Utf8.h"

namespace velquo {

namespace {

// Count characters First, First + Step, … each fold to themselves plus Delta.
struct FoldRun {
    char32_t First;
    uint16_t Count;
    uint8_t Step;
    int32_t Delta;
};

constexpr FoldRun FoldRuns[] = {
#include "text/CaseFoldingTable.inc"
};

}  // namespace

char32_t SimpleCaseFold(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // The last run that starts at or before c.
    const auto after = std::upper_bound(std::begin(FoldRuns), std::end(FoldRuns), c,
                                        [](char32_t value, const FoldRun& run) { return value < run.First; });
    if (after == std::begin(FoldRuns)) return c;
    const FoldRun& run = *std::prev(after);
    const char32_t offset = c - run.First;
    if (offset % run.Step != 0 || offset / run.Step >= run.Count) return c;
    return static_cast<char32_t>(static_cast<int32_t>(c) + run.Delta);
}

std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto [c, length] = DecodeUtf8At(text, at);
        if (length == 0) {
            folded += text[at++];
            continue;
        }
        AppendUtf8(folded, SimpleCaseFold(c));
        at += length;
    }
    return folded;
}

}  // namespace velquo
