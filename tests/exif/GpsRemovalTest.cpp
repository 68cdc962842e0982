// The GPS position taken out of an EXIF block, an XMP packet and a Photoshop resource block, in
// place; exiftool's reading of whole outputs is in tests/cli/StripOptionTest.cpp.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ExifBuilder.h"
#include "exif/ExifOrientation.h"
#include "exif/GpsRemoval.h"

namespace velquo {
namespace {

using test::TiffBlock;

constexpr uint16_t TagOrientation = 0x0112, TagXpTitle = 0x9C9B, TagGpsVersion = 0x0000,
                   TagGpsLatitudeRef = 0x0001, TagGpsLatitude = 0x0002, TagCompression = 0x0103;
constexpr uint32_t Ifd0 = 8, MakeAt = 80, ExifIfd = 100, GpsIfd = 150, LatitudeAt = 200, Ifd1 = 240;

// IFD0 (Make, Orientation 6, the Exif and GPS pointers, then a tag after them), the Exif directory,
// the GPS directory with its latitude stored outside it, and IFD1.
TiffBlock CameraBlock(bool bigEndian) {
    TiffBlock block(bigEndian, Ifd0);
    block.Directory(Ifd0,
                    {{test::TagMake, test::TypeAscii, 6, MakeAt},
                     {TagOrientation, test::TypeShort, 1, 6},
                     {test::TagExifOffset, test::TypeLong, 1, ExifIfd},
                     {test::TagGpsInfo, test::TypeLong, 1, GpsIfd},
                     {TagXpTitle, test::TypeByte, 4, 0x41424344}},
                    Ifd1);
    block.Put(MakeAt, {'N', 'i', 'k', 'o', 'n', 0});
    block.Directory(ExifIfd, {{test::TagExifImageWidth, test::TypeLong, 1, 4000},
                              {test::TagExifImageLength, test::TypeLong, 1, 3000}});
    block.Directory(GpsIfd, {{TagGpsVersion, test::TypeByte, 4, 0x02020000},
                             {TagGpsLatitudeRef, test::TypeAscii, 2, 0x4E000000},
                             {TagGpsLatitude, test::TypeRational, 3, LatitudeAt}});
    for (uint32_t i = 0; i < 24; ++i) block.Put(LatitudeAt + i, {static_cast<uint8_t>(0x30 + i)});
    block.Directory(Ifd1, {{TagCompression, test::TypeShort, 1, 6}});
    block.PadTo(260);
    return block;
}

bool AllZero(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(RemoveExifGps, TakesThePointerOutAndZeroesTheDirectory) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        const TiffBlock block = CameraBlock(bigEndian);
        std::vector<uint8_t> bytes = block.Bytes();
        ASSERT_TRUE(RemoveExifGps(bytes));
        ASSERT_EQ(bytes.size(), block.Bytes().size());

        // IFD0 now holds four entries, the one after the pointer moved up, then the link to IFD1.
        TiffBlock expected = CameraBlock(bigEndian);
        expected.Directory(Ifd0,
                           {{test::TagMake, test::TypeAscii, 6, MakeAt},
                            {TagOrientation, test::TypeShort, 1, 6},
                            {test::TagExifOffset, test::TypeLong, 1, ExifIfd},
                            {TagXpTitle, test::TypeByte, 4, 0x41424344}},
                           Ifd1);
        std::vector<uint8_t> want = expected.Bytes();
        const size_t freed = Ifd0 + 2 + 4 * 12 + 4;
        std::fill(want.begin() + freed, want.begin() + freed + 12, uint8_t{0});
        std::fill(want.begin() + GpsIfd, want.begin() + GpsIfd + 2 + 3 * 12 + 4, uint8_t{0});
        std::fill(want.begin() + LatitudeAt, want.begin() + LatitudeAt + 24, uint8_t{0});
        EXPECT_EQ(bytes, want);
        EXPECT_TRUE(AllZero(bytes, LatitudeAt, LatitudeAt + 24));
        // What a reader walks still reads: the orientation in IFD0.
        EXPECT_EQ(ExifOrientation(bytes), 6);
        // Nothing is left to remove.
        EXPECT_FALSE(RemoveExifGps(bytes));
    }
}

TEST(RemoveExifGps, LeavesABlockWithoutAPositionAlone) {
    TiffBlock block(false, Ifd0);
    block.Directory(Ifd0, {{test::TagMake, test::TypeAscii, 6, MakeAt}});
    block.Put(MakeAt, {'C', 'a', 'n', 'o', 'n', 0});
    std::vector<uint8_t> bytes = block.Bytes();
    EXPECT_FALSE(RemoveExifGps(bytes));
    EXPECT_EQ(bytes, block.Bytes());
    std::vector<uint8_t> notTiff = {'X', 'Y', 1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(RemoveExifGps(notTiff));
}

TEST(RemoveExifGps, APointerOutsideTheBlockIsStillRemoved) {
    TiffBlock block(false, Ifd0);
    block.Directory(
        Ifd0, {{test::TagMake, test::TypeAscii, 6, MakeAt}, {test::TagGpsInfo, test::TypeLong, 1, 99999}});
    block.Put(MakeAt, {'C', 'a', 'n', 'o', 'n', 0});
    std::vector<uint8_t> bytes = block.Bytes();
    EXPECT_TRUE(RemoveExifGps(bytes));
    EXPECT_EQ(bytes[Ifd0], 1);  // one entry left ("II": the count's low byte first)
}

// A packet as cameras and editors write it, the position in both of RDF's forms and under a
// prefix of its own.
const std::string_view Packet =
    R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:exif="http://ns.adobe.com/exif/1.0/" xmlns:tiff="http://ns.adobe.com/tiff/1.0/"
 xmlns:e="http://ns.adobe.com/exif/1.0/" xmlns:myexif="http://example.com/mine/"
 exif:ExposureTime="1/60" exif:GPSLatitude="50,3.5N" exif:GPSLongitude = '8,40.2E' tiff:Make="Nikon"
 e:GPSAltitudeRef="0" myexif:GPSLatitude="kept">
<exif:GPSAltitude>100/1</exif:GPSAltitude>
<exif:GPSVersionID/>
<exif:GPSTimeStamp><rdf:Seq><rdf:li>12:00</rdf:li></rdf:Seq></exif:GPSTimeStamp>
<exif:GPSProcessingMethodX>x</exif:GPSProcessingMethodX>
<exif:DateTimeOriginal>2020-01-01T12:00</exif:DateTimeOriginal>
</rdf:Description></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>)";

TEST(BlankXmpGps, BlanksEveryPositionPropertyAndNothingElse) {
    std::vector<uint8_t> bytes(Packet.begin(), Packet.end());
    ASSERT_TRUE(BlankXmpGps(bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.size(), Packet.size());
    for (const char* gone :
         {" exif:GPS", "<exif:GPS", " e:GPS", "50,3.5N", "8,40.2E", "100/1", "<rdf:li>12:00", "rdf:Seq"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    for (const char* kept :
         {R"(exif:ExposureTime="1/60")", R"(tiff:Make="Nikon")", R"(myexif:GPSLatitude="kept")",
          "<exif:DateTimeOriginal>2020-01-01T12:00</exif:DateTimeOriginal>", "</rdf:Description>"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // Only spaces took the place of what went.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Packet[i]) {
            EXPECT_EQ(text[i], ' ') << "at " << i;
        }
    }
    EXPECT_FALSE(BlankXmpGps(bytes));
}

TEST(RemoveResourceGps, TreatsTheExifAndXmpResources) {
    const TiffBlock camera = CameraBlock(true);
    std::vector<uint8_t> payload = {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ', '3', '.', '0', 0};
    const auto resource = [&](uint16_t id, const std::vector<uint8_t>& data) {
        const std::vector<uint8_t> head = {'8', 'B', 'I', 'M', uint8_t(id >> 8), uint8_t(id), 0, 0};
        payload.insert(payload.end(), head.begin(), head.end());
        const auto size = static_cast<uint32_t>(data.size());
        payload.insert(payload.end(),
                       {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)});
        payload.insert(payload.end(), data.begin(), data.end());
        if (size & 1) payload.push_back(0);
    };
    resource(0x0404, {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04});  // IPTC, of an odd size
    resource(0x0422, camera.Bytes());
    resource(0x0424, std::vector<uint8_t>(Packet.begin(), Packet.end()));
    std::vector<uint8_t> before = payload;
    ASSERT_TRUE(RemoveResourceGps(payload));
    EXPECT_EQ(payload.size(), before.size());
    const std::string text(payload.begin(), payload.end());
    EXPECT_EQ(text.find(" exif:GPS"), std::string::npos);
    EXPECT_EQ(text.find("50,3.5N"), std::string::npos);
    // The IPTC resource is untouched; the EXIF one lost its pointer.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 34, payload.begin()));
    EXPECT_NE(payload, before);
    EXPECT_FALSE(RemoveResourceGps(payload));
}

}  // namespace
}  // namespace velquo
