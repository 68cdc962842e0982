#pragma once
// The metadata sections of a JPEG file: a scan that records its EXIF (APP1), IPTC (APP13) and
// comment (COM) sections, and the rewrite of a compressed JPEG with them in front of its image.

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "exif/EndInd.h"
#include "exif/ImageInfo.h"
#include "exif/JpegImage.h"
#include "exif/Section.h"

namespace velquo {

class TimgData : public tEndInd {
public:
    static constexpr int MaxSections = 20;

    explicit TimgData(int buildCode);
    ~TimgData();
    // Sections are referred to by address (and the EXIF reading views its section's bytes).
    TimgData(const TimgData&) = delete;
    TimgData& operator=(const TimgData&) = delete;

    // Clears the earlier reading, then scans the file when its extension is .jpg, .jpeg or .jpe in
    // any case. Returns AnyMetadataFound(); sections recorded before a failure stand.
    bool ReadMetadata(const std::string& fileName);

    // The section scan over a stream positioned at the start of a JPEG file: stops at SOS or EOI,
    // after the twentieth section, at a length field below 2 or at the end of the stream. Keeps
    // what it recorded so far; expects a cleared state (a new object or ReadMetadata's).
    void ScanJpegSections(std::istream& in);

    // Records an EXIF block that comes from outside a JPEG file (a HEIF item, a WebP chunk), from
    // its TIFF header on, as the EXIF section a JPEG source's scan would record: "Exif\0\0" in
    // front, parsed the same way. False, recording nothing, when it does not fit one segment.
    // Expects a cleared state.
    bool TakeExifBlock(std::span<const uint8_t> tiffBlock);

    // Takes the GPS position out of the recorded sections in place (RemoveApp1Gps on the EXIF
    // section, which may be an XMP packet; RemoveResourceGps on the IPTC one), then reads the EXIF
    // section's pixel-size fields anew, since its directory may have changed.
    void RemoveGps();

    // Overwrites the EXIF section's Data with bytes of the same length (what it held before a
    // rewrite changed its pixel size), so that later rewrites start from them. Only while
    // ExifPresent(); bytes of another length are not taken.
    void RestoreExifData(std::span<const uint8_t> bytes);

    // Records Photoshop image resources from outside a JPEG file (a TIFF's tags) as the IPTC
    // section a JPEG source's scan would record: "Photoshop 3.0\0" in front. False, recording
    // nothing, when they are empty or do not fit one segment. Expects no IPTC section recorded.
    bool TakePhotoshopResources(std::span<const uint8_t> resources);

    bool AnyMetadataFound() const;
    bool ExifPresent() const { return exifSection_ != nullptr; }

    // Replaces fileName with SOI, the carried sections and image's stream from after its leading
    // APP0/APP1/APP13/COM run; with adjustSize, first sets the EXIF pixel dimensions to image's
    // size. The new file is complete before it replaces the old one; on failure fileName is left
    // as it was and FileError thrown. Only while ExifPresent().
    void RewriteJpegWithMetadata(const JpegImage& image, const std::string& fileName, bool adjustSize);

    // The bytes that RewriteJpegWithMetadata writes.
    std::vector<uint8_t> RewrittenJpeg(const JpegImage& image, bool adjustSize);

    // Appends SOI, then the EXIF, IPTC and comment sections that were recorded, each with its marker.
    void WriteMetadataSections(std::vector<uint8_t>& stream) const;

    int BuildCode() const { return buildCode_; }
    int SectionCount() const { return sectionCount_; }
    const tSection* ExifSection() const { return exifSection_; }
    const tSection* IptcSection() const { return iptcSection_; }
    const tSection* CommentSection() const { return commentSection_; }
    const TImageInfo* ExifInfo() const { return exifInfo_.get(); }
    TImageInfo* ExifInfo() { return exifInfo_.get(); }

private:
    void Clear();
    void ParseExif();
    // A section from outside a JPEG file in the next slot: its length field, header, then payload;
    // null, recording nothing, for an empty payload, one that does not fit a segment or no slot.
    tSection* AddSection(uint8_t marker, std::span<const uint8_t> header, std::span<const uint8_t> payload);

    int buildCode_;
    std::array<tSection, MaxSections> sections_;
    int sectionCount_ = 0;
    tSection* exifSection_ = nullptr;
    tSection* iptcSection_ = nullptr;
    tSection* commentSection_ = nullptr;
    std::unique_ptr<TImageInfo> exifInfo_;
};

}  // namespace velquo
