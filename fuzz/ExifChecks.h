#pragma once
// What must hold after any scan, update and rewrite, whatever the input bytes: sections are whole,
// the update touches at most the two value fields, and the rewrite is the sections followed by
// the tail of the compressed stream. A broken rule aborts, which the fuzzer reports.

#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "Require.h"
#include "exif/ImgData.h"

namespace velquo::fuzz {

inline void RequireWhole(const tSection* section) {
    if (section)
        Require(section->Length >= 2 && section->Data.size() == section->Length, "a section is whole");
}

inline bool InsideField(size_t index, size_t field) {
    return field != 0 && index >= field && index < field + 4;
}

// Scans file as a JPEG source, then rewrites a compressed stream (the same bytes) with what it found.
inline void ScanUpdateAndRewrite(std::span<const uint8_t> file) {
    TimgData data(255);
    std::istringstream in(std::string(file.begin(), file.end()));
    data.ScanJpegSections(in);
    RequireWhole(data.ExifSection());
    RequireWhole(data.IptcSection());
    RequireWhole(data.CommentSection());
    Require(data.SectionCount() <= TimgData::MaxSections, "at most twenty sections");
    if (!data.ExifPresent()) return;
    Require(data.ExifInfo() != nullptr, "an EXIF section has its reading");

    const std::vector<uint8_t> before = data.ExifSection()->Data;
    const JpegImage image{std::vector<uint8_t>(file.begin(), file.end()),
                          static_cast<int32_t>(1 + file.size() % 5000),
                          static_cast<int32_t>(1 + file.size() % 3000)};
    const std::vector<uint8_t> rewritten = data.RewrittenJpeg(image, true);

    const std::vector<uint8_t>& after = data.ExifSection()->Data;
    const TImageInfo& info = *data.ExifInfo();
    Require(after.size() == before.size(), "the update keeps the section's length");
    const bool updates = info.PixelWidth() > 0 && info.PixelHeight() > 0 &&
                         (info.PixelWidth() != image.Width || info.PixelHeight() != image.Height);
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        Require(updates, "no update without two recorded sizes that differ");
        Require(InsideField(i, info.WidthField()) || InsideField(i, info.HeightField()),
                "the update changes only the two value fields");
    }

    std::vector<uint8_t> sections;
    data.WriteMetadataSections(sections);
    Require(rewritten.size() >= sections.size() &&
                std::equal(sections.begin(), sections.end(), rewritten.begin()),
            "the rewrite starts with the carried sections");
    const size_t tail = rewritten.size() - sections.size();
    Require(
        tail <= file.size() && std::equal(rewritten.begin() + static_cast<std::ptrdiff_t>(sections.size()),
                                          rewritten.end(), file.end() - static_cast<std::ptrdiff_t>(tail)),
        "the rewrite ends with the compressed stream's tail");
}

}  // namespace velquo::fuzz
