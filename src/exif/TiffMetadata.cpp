#include "exif/TiffMetadata.h"

#include <algorithm>
#include <set>

#include "exif/ExifBlockWriter.h"
#include "exif/TiffDirectory.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/PhotoshopResources.h"

namespace velquo {

namespace {

// IFD0 tags.
constexpr uint16_t ImageWidth = 0x0100, ImageLength = 0x0101, Orientation = 0x0112;
constexpr uint16_t XResolution = 0x011A, YResolution = 0x011B, ResolutionUnit = 0x0128;
constexpr uint16_t YCbCrPositioning = 0x0213, IptcNaa = 0x83BB, PhotoshopResources = 0x8649;
constexpr uint16_t IccProfile = 0x8773, ExifPointer = 0x8769, GpsPointer = 0x8825;
// Exif directory tags.
constexpr uint16_t ExifVersion = 0x9000, ComponentsConfiguration = 0x9101, FlashpixVersion = 0xA000;
constexpr uint16_t ColorSpace = 0xA001, PixelXDimension = 0xA002, PixelYDimension = 0xA003;
constexpr uint16_t InteropPointer = 0xA005;

// The descriptive tags of IFD0 that EXIF defines there too: any of them makes a TIFF's EXIF.
const std::set<uint16_t> DescriptiveTags = {
    0x010E,                                  // ImageDescription
    0x010F,                                  // Make
    0x0110,                                  // Model
    0x0131,                                  // Software
    0x0132,                                  // DateTime
    0x013B,                                  // Artist
    0x013C,                                  // HostComputer
    0x8298,                                  // Copyright
    0x9C9B, 0x9C9C, 0x9C9D, 0x9C9E, 0x9C9F,  // XPTitle, XPComment, XPAuthor, XPKeywords, XPSubject
};

// A value of any size that fits a JPEG segment; the Photoshop resources may hold more (a thumbnail)
// around the IPTC record.
constexpr uint32_t SegmentBytes = 0xFFFF;
constexpr uint32_t MaxPhotoshopBytes = 16u << 20;

// The directory's entries of an EXIF type, whose value was read, but pointers, which
// WriteExifBlock makes afresh.
std::vector<TiffEntry> Carried(std::vector<TiffEntry> entries, std::initializer_list<uint16_t> pointers) {
    std::erase_if(entries, [&](const TiffEntry& entry) {
        return entry.Type > 12 || entry.Value.empty() ||
               std::find(pointers.begin(), pointers.end(), entry.Tag) != pointers.end();
    });
    return entries;
}

uint32_t AnyValue(uint16_t) {
    return SegmentBytes;
}

// IFD0's values worth reading: the carried tags' and the pointers'; not the pixels' structure.
uint32_t Ifd0Value(uint16_t tag) {
    if (tag == PhotoshopResources) return MaxPhotoshopBytes;
    return DescriptiveTags.contains(tag) || tag == XResolution || tag == YResolution || tag == IptcNaa
               ? SegmentBytes
               : 0;
}

const TiffEntry* Find(const std::vector<TiffEntry>& entries, uint16_t tag) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [tag](const TiffEntry& entry) { return entry.Tag == tag; });
    return found == entries.end() ? nullptr : &*found;
}

void AddMissing(std::vector<TiffEntry>& entries, TiffEntry entry) {
    if (Find(entries, entry.Tag) == nullptr) entries.push_back(std::move(entry));
}

std::vector<uint8_t> ExifOf(const TiffDirectoryReader& tiff, const std::vector<TiffEntry>& ifd0) {
    const bool bigEndian = tiff.BigEndian();
    const auto pointed = [&](uint16_t tag) {
        const TiffEntry* pointer = Find(ifd0, tag);
        const std::optional<uint32_t> at = pointer ? tiff.FirstNumber(*pointer) : std::nullopt;
        return at ? tiff.Read(*at, AnyValue) : std::vector<TiffEntry>();
    };
    ExifDirectories out;
    const std::vector<TiffEntry> exif = pointed(ExifPointer);
    out.Gps = Carried(pointed(GpsPointer), {});
    for (const TiffEntry& entry : Carried(ifd0, {}))
        if (DescriptiveTags.contains(entry.Tag) || entry.Tag == XResolution || entry.Tag == YResolution ||
            entry.Tag == ResolutionUnit)
            out.Ifd0.push_back(entry);
    const bool descriptive = std::any_of(out.Ifd0.begin(), out.Ifd0.end(), [](const TiffEntry& entry) {
        return DescriptiveTags.contains(entry.Tag);
    });
    if (!descriptive && exif.empty() && out.Gps.empty()) return {};

    // The rows come out upright, whatever the TIFF's orientation said.
    if (Find(ifd0, Orientation) != nullptr) out.Ifd0.push_back(ShortEntry(Orientation, 1, bigEndian));
    AddMissing(out.Ifd0, RationalEntry(XResolution, 72, 1, bigEndian));
    AddMissing(out.Ifd0, RationalEntry(YResolution, 72, 1, bigEndian));
    AddMissing(out.Ifd0, ShortEntry(ResolutionUnit, 2, bigEndian));
    out.Ifd0.push_back(ShortEntry(YCbCrPositioning, 1, bigEndian));  // centred, as JPEG's chroma is

    const TiffEntry* interop = Find(exif, InteropPointer);
    const std::optional<uint32_t> interopAt = interop ? tiff.FirstNumber(*interop) : std::nullopt;
    if (interopAt) out.Interop = Carried(tiff.Read(*interopAt, AnyValue), {});
    out.Exif = Carried(exif, {InteropPointer, PixelXDimension, PixelYDimension});
    // The pixel size, as shown; the compressed output's replaces it when the EXIF is carried.
    const TiffEntry* width = Find(ifd0, ImageWidth);
    const TiffEntry* height = Find(ifd0, ImageLength);
    const TiffEntry* orientation = Find(ifd0, Orientation);
    uint32_t w = width ? tiff.FirstNumber(*width).value_or(0) : 0;
    uint32_t h = height ? tiff.FirstNumber(*height).value_or(0) : 0;
    const uint32_t turn = orientation ? tiff.FirstNumber(*orientation).value_or(1) : 1;
    if (turn >= 5 && turn <= 8) std::swap(w, h);  // the sides exchanged
    out.Exif.push_back(LongEntry(PixelXDimension, w, bigEndian));
    out.Exif.push_back(LongEntry(PixelYDimension, h, bigEndian));
    static constexpr uint8_t Version[4] = {'0', '2', '3', '2'}, Flashpix[4] = {'0', '1', '0', '0'};
    static constexpr uint8_t YCbCr[4] = {1, 2, 3, 0};
    AddMissing(out.Exif, UndefinedEntry(ExifVersion, Version));
    AddMissing(out.Exif, UndefinedEntry(FlashpixVersion, Flashpix));
    AddMissing(out.Exif, UndefinedEntry(ComponentsConfiguration, YCbCr));
    // sRGB, unless a profile of its own describes the pixels.
    AddMissing(out.Exif, ShortEntry(ColorSpace, Find(ifd0, IccProfile) ? 0xFFFF : 1, bigEndian));
    return WriteExifBlock(out, bigEndian);
}

// --- Photoshop image resources ------------------------------------------------------------------

constexpr uint16_t IptcResource = 0x0404;
// The resources fit one APP13 segment: its length field, "Photoshop 3.0\0" and them.
constexpr size_t MaxResourceBytes = 0xFFFF - 2 - 14;

// The resource with id among "8BIM" resources, whole (header, name, data and padding), or nothing.
std::vector<uint8_t> Resource(const std::vector<uint8_t>& resources, uint16_t id) {
    PhotoshopResourceWalk walk(resources);
    while (const std::optional<PhotoshopResource> resource = walk.Next())
        if (resource->Id == id) {
            const std::span<const uint8_t> whole =
                ClippedBytes(resources, resource->Start, resource->End - resource->Start);
            return {whole.begin(), whole.end()};
        }
    return {};
}

// An IPTC record as resource 0x0404 with an empty name.
std::vector<uint8_t> IptcResourceOf(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> resource = {'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0};
    AppendUnsigned(resource, 4, record.size(), ByteOrder::BigEndian);
    resource.insert(resource.end(), record.begin(), record.end());
    if (record.size() % 2 != 0) resource.push_back(0);
    return resource;
}

std::vector<uint8_t> ResourcesOf(const std::vector<TiffEntry>& ifd0) {
    const TiffEntry* photoshop = Find(ifd0, PhotoshopResources);
    const TiffEntry* iptc = Find(ifd0, IptcNaa);
    std::vector<uint8_t> resources = photoshop ? photoshop->Value : std::vector<uint8_t>();
    std::vector<uint8_t> iptcOnly = Resource(resources, IptcResource);
    if (iptcOnly.empty() && iptc) {
        iptcOnly = IptcResourceOf(iptc->Value);
        resources.insert(resources.end(), iptcOnly.begin(), iptcOnly.end());
    }
    if (resources.size() <= MaxResourceBytes) return resources;
    return iptcOnly.size() <= MaxResourceBytes ? iptcOnly : std::vector<uint8_t>();
}

}  // namespace

TiffMetadata ReadTiffMetadata(const ByteSource& source) noexcept {
    TiffMetadata metadata;
    try {
        const TiffDirectoryReader tiff(source);
        if (!tiff.Valid()) return metadata;
        const std::vector<TiffEntry> ifd0 = tiff.Read(tiff.FirstDirectory(), Ifd0Value);
        metadata.Exif = ExifOf(tiff, ifd0);
        metadata.PhotoshopResources = ResourcesOf(ifd0);
    } catch (...) {
        // A file that cannot be read has nothing to carry; its decoder says why.
    }
    return metadata;
}

}  // namespace velquo
