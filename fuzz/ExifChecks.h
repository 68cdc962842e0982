#pragma once
// What must hold after any scan, update and rewrite, whatever the input bytes: sections are whole,
// the update touches at most the two value fields, and the rewrite is the sections followed by
// the tail of the compressed stream. A broken rule aborts, which the fuzzer reports.

#include <algorithm>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "Require.h"
#include "exif/ImgData.h"
#include "exif/StripJpegMetadata.h"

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

// Scans file, takes the GPS position out and checks that the pixel-size fields it then knows are
// those a fresh reading of the changed section finds: a removal that moves entries must never
// leave the update writing where the fields used to be. The update and rewrite follow as above.
inline void RemoveGpsThenUpdate(std::span<const uint8_t> file) {
    TimgData data(255);
    std::istringstream in(std::string(file.begin(), file.end()));
    data.ScanJpegSections(in);
    if (!data.ExifPresent()) return;
    const size_t length = data.ExifSection()->Data.size();
    data.RemoveGps();
    const std::vector<uint8_t>& changed = data.ExifSection()->Data;
    Require(changed.size() == length, "the GPS removal keeps the section's length");
    static constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (changed.size() <= 8 || !std::equal(ExifHeader, ExifHeader + 6, changed.begin() + 2)) return;
    TimgData fresh(255);
    Require(fresh.TakeExifBlock(std::span(changed).subspan(8)), "the changed block is taken again");
    const TImageInfo& now = *data.ExifInfo();
    const TImageInfo& again = *fresh.ExifInfo();
    Require(now.WidthField() == again.WidthField() && now.HeightField() == again.HeightField() &&
                now.PixelWidth() == again.PixelWidth() && now.PixelHeight() == again.PixelHeight(),
            "after the GPS removal the pixel-size fields are read anew");
}

// A TIFF block as the EXIF APP1 of a minimal JPEG, so that every check reaches the directory walk.
inline std::vector<uint8_t> JpegAroundExifBlock(std::span<const uint8_t> tiffBlock) {
    static constexpr uint8_t Head[] = {0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    const size_t tiff = std::min<size_t>(tiffBlock.size(), 0xFFFF - 8);
    std::vector<uint8_t> file(Head, Head + sizeof Head);
    file[4] = static_cast<uint8_t>((tiff + 8) >> 8);
    file[5] = static_cast<uint8_t>(tiff + 8);
    file.insert(file.end(), tiffBlock.begin(), tiffBlock.begin() + static_cast<std::ptrdiff_t>(tiff));
    static constexpr uint8_t Tail[] = {0xFF, 0xDB, 0x00, 0x03, 0x00, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    file.insert(file.end(), Tail, Tail + sizeof Tail);
    return file;
}

// Every check of an EXIF TIFF block: the walk, the update and rewrite, with and without the GPS
// removal before them, and the strip of a whole file.
inline void CheckExifBlock(std::span<const uint8_t> tiffBlock) {
    const std::vector<uint8_t> file = JpegAroundExifBlock(tiffBlock);
    ScanUpdateAndRewrite(file);
    RemoveGpsThenUpdate(file);
    const auto stripped = StripJpegMetadata(file, StripMetadata::Gps);
    Require(stripped && stripped->size() == file.size(), "the GPS strip keeps every segment's length");
}

}  // namespace velquo::fuzz
