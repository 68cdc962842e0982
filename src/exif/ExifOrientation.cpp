#include "exif/ExifOrientation.h"

#include "imaging/io/TiffWalker.h"

namespace velquo {

namespace {

constexpr uint16_t OrientationTag = 0x0112;
constexpr uint16_t ShortType = 3;

// The block index of the tag's 2-byte value, when IFD0 holds it as one SHORT. The entries that lie
// within the block are looked at, however many the directory says it holds.
std::optional<size_t> OrientationValueAt(const TiffWalker& tiff) {
    const std::optional<TiffIfd> ifd0 = tiff.Directory(tiff.FirstDirectory());
    if (!ifd0) return std::nullopt;
    for (uint32_t i = 0; i < ifd0->WholeEntries; ++i) {
        const TiffEntryRef entry = tiff.Entry(*ifd0, i);
        if (entry.Tag != OrientationTag) continue;
        if (entry.Type != ShortType || entry.Count != 1) return std::nullopt;
        return entry.FieldOffset();
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint16_t> ExifOrientation(std::span<const uint8_t> tiffBlock) {
    const std::optional<TiffWalker> tiff = TiffWalker::FromHeader(tiffBlock);
    if (!tiff) return std::nullopt;
    const std::optional<size_t> at = OrientationValueAt(*tiff);
    if (!at) return std::nullopt;
    return tiff->U16(*at);
}

bool SetExifOrientation(std::span<uint8_t> tiffBlock, uint16_t orientation) {
    const std::optional<TiffWalker> tiff = TiffWalker::FromHeader(tiffBlock);
    if (!tiff) return false;
    const std::optional<size_t> at = OrientationValueAt(*tiff);
    if (!at) return false;
    Write16(tiffBlock, *at, orientation, tiff->Order());
    return true;
}

}  // namespace velquo
