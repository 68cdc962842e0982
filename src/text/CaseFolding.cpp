#include "text/CaseFolding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

// The code point of the UTF-8 sequence at text[at], and its length; a length of 0 when the bytes
// there are no valid sequence (a stray or overlong byte, a surrogate, beyond U+10FFFF).
std::pair<char32_t, size_t> DecodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
        const auto [c, length] = DecodeAt(text, at);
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
