#pragma once
// Reading and updating of an EXIF section: checks its header, walks its TIFF directories for the
// pixel-width and pixel-height tags and later overwrites their value fields in place. The block is
// never re-serialised, so no offset in it ever changes.

#include <cstddef>
#include <cstdint>
#include <set>

#include "exif/EndInd.h"
#include "imaging/io/TiffWalker.h"

namespace velquo {

class TimgData;

class TImageInfo : public tEndInd {
public:
    // Bytes is left empty; the scan that creates it points Bytes at the EXIF section's Data.
    TImageInfo(TimgData& parent, int buildCode);
    TImageInfo(const TImageInfo&) = delete;
    TImageInfo& operator=(const TImageInfo&) = delete;

    // Checks "Exif\0" and the byte-order mark (setting BigEndian here and in the parent), then
    // walks IFD0. A header it cannot read stops the parse: the section stays as it is.
    void ParseExifSection();

    // The directory at TIFF offset tiffOffset and, depth first in stored order, every
    // sub-directory its pointer tags lead to that has not been walked yet in this reading.
    void WalkDirectory(uint32_t tiffOffset);

    // Overwrites the recorded width and height value fields (height first) when both recorded
    // values are above 0 and the new size differs from them. SHORT and SSHORT fields get 16 bits,
    // LONG and SLONG fields 32; a field of any other type, or whose value is not held in the field
    // itself, is left alone.
    void SetPixelDimensions(int32_t newHeight, int32_t newWidth);

    TimgData& Parent() const { return parent_; }
    int BuildCode() const { return buildCode_; }
    int32_t PixelWidth() const { return pixelWidth_; }
    int32_t PixelHeight() const { return pixelHeight_; }
    size_t WidthField() const { return widthField_; }    // Data index of the width's value field
    size_t HeightField() const { return heightField_; }  // Data index of the height's value field
    const std::set<uint32_t>& VisitedDirectories() const { return visitedDirectories_; }

private:
    // Handles one 12-byte entry; returns the TIFF offset of a sub-directory to walk next, or
    // UINT64_MAX when there is none.
    uint64_t VisitEntry(const TiffEntryRef& entry);
    // The TIFF block (Bytes from the byte-order mark on) in its order.
    TiffWalker Walker() const;
    void WriteDimension(size_t field, int32_t value);

    TimgData& parent_;
    int buildCode_;
    int32_t pixelWidth_ = 0;
    int32_t pixelHeight_ = 0;
    size_t widthField_ = 0;
    size_t heightField_ = 0;
    std::set<uint32_t> visitedDirectories_;
};

}  // namespace velquo
