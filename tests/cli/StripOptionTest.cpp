// velquo compress --strip gps and --strip all, judged by exiftool: no GPS tag anywhere in an
// output (EXIF's GPS directory, XMP's exif:GPS properties), the rest of the metadata as carried
// before, nothing at all but the colour profile with "all", and every output valid.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "exif/ExifBuilder.h"
#include "imaging/formats/ImageDecoder.h"
#include "support/CliSupport.h"
#include "support/IccTestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

std::string Exiftool(std::vector<std::string> args, const fs::path& file) {
    args.insert(args.begin(), "exiftool");
    args.push_back(file.string());
    const auto run = test::RunProgram(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return run.Output;
}

// Writes tags into file with exiftool.
void Tag(const fs::path& file, std::vector<std::string> tags) {
    tags.insert(tags.begin(), {"-overwrite_original", "-q"});
    Exiftool(tags, file);
}

const std::vector<std::string> Position = {"-GPSLatitude=50.1",  "-GPSLatitudeRef=N", "-GPSLongitude=8.68",
                                           "-GPSLongitudeRef=E", "-GPSAltitude=112",  "-GPSAltitudeRef=0"};

// Every tag whose name or group speaks of GPS, in any group exiftool reads.
std::string PositionTags(const fs::path& file) {
    const std::string gps = Exiftool({"-a", "-G1", "-s", "-gps:all"}, file);
    const std::string xmp = Exiftool({"-a", "-G1", "-s", "-xmp-exif:GPS*"}, file);
    return gps + xmp;
}

// exiftool's verdict on the file: "OK", or its warnings.
std::string Validation(const fs::path& file) {
    const std::string out = Exiftool({"-validate", "-warning", "-error", "-a", "-s", "-s", "-s"}, file);
    return out.substr(0, out.find_last_not_of("\r\n") + 1);
}

struct Sources {
    fs::path
        Camera;  // EXIF (Make, Model, orientation 1) with a position, IPTC, a comment, XMP with a position
    fs::path XmpOnly;  // a position in an XMP packet, its only APP1, carried in the EXIF block's stead
    fs::path Phone;    // a position and EXIF orientation 6, stored on its side
    fs::path Web;      // a small JPEG of quality 60 with a position and a colour profile
};

Sources MakeSources(const fs::path& folder, const std::vector<uint8_t>& profile) {
    Sources sources{folder / "camera.jpg", folder / "xmp.jpg", folder / "phone.jpg", folder / "web.jpg"};
    test::WriteTestJpeg(sources.Camera, 900, 600);
    std::vector<std::string> camera = {"-Make=Nikon",
                                       "-Model=D70",
                                       "-Orientation#=1",
                                       "-IPTC:Keywords=holiday",
                                       "-Comment=family trip",
                                       "-XMP-dc:Title=Harbour",
                                       "-XMP-exif:GPSLatitude=50,6.0N",
                                       "-XMP-exif:GPSLongitude=8,40.8E"};
    camera.insert(camera.end(), Position.begin(), Position.end());
    Tag(sources.Camera, camera);

    test::WriteTestJpeg(sources.XmpOnly, 640, 480);
    Tag(sources.XmpOnly, {"-XMP-dc:Title=Harbour", "-XMP-exif:GPSLatitude=50,6.0N",
                          "-XMP-exif:GPSLongitude=8,40.8E", "-XMP-exif:GPSAltitude=112"});

    test::WriteTestJpeg(sources.Phone, 800, 600);
    std::vector<std::string> phone = {"-Make=Phone", "-Orientation#=6"};
    phone.insert(phone.end(), Position.begin(), Position.end());
    Tag(sources.Phone, phone);

    // What a web page serves: the camera's picture coded again at quality 60.
    const auto ppm = test::RunProgram({"djpeg", "-ppm"}, test::ReadBytes(sources.Camera));
    const auto web = test::RunProgram({"cjpeg", "-quality", "60"},
                                      std::vector<uint8_t>(ppm.Output.begin(), ppm.Output.end()));
    test::WriteBytes(sources.Web, std::vector<uint8_t>(web.Output.begin(), web.Output.end()));
    const fs::path icc = folder / "profile.icc";
    test::WriteBytes(icc, profile);
    std::vector<std::string> tags = {"-Make=Nikon", "-ICC_Profile<=" + icc.string()};
    tags.insert(tags.end(), Position.begin(), Position.end());
    Tag(sources.Web, tags);
    return sources;
}

fs::path Compress(const fs::path& folder, const std::string& name, const fs::path& source,
                  std::vector<std::string> options) {
    const fs::path out = folder / name;
    std::vector<std::string> args = {"compress", "--no-report", "--out", out.string(), source.string()};
    args.insert(args.begin() + 1, options.begin(), options.end());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return test::OnlyPicture(out);
}

// exiftool makes the sources and judges the outputs; cjpeg and djpeg make the web JPEG.
class VelquoStrip : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"exiftool", "cjpeg", "djpeg"})
            if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
        const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
        if (profile.empty()) GTEST_SKIP() << "colord-data's profiles are not installed";
        sources = MakeSources(dir.Path(), profile);
    }
    test::TempDir dir;
    Sources sources;
};

TEST_F(VelquoStrip, NoPositionLeftAndEveryOutputValid) {
    ASSERT_NE(PositionTags(sources.Camera), "");
    ASSERT_NE(PositionTags(sources.XmpOnly), "");

    struct Case {
        const char* Asked;
        fs::path Source;
        std::vector<std::string> Options;
        std::vector<std::string> KeptTags;  // -s -s -s values exiftool must still read, in order
    };
    const std::vector<Case> cases = {
        {"share a photo without its location",
         sources.Camera,
         {"--strip", "gps"},
         {"Nikon", "D70", "holiday", "family trip"}},
        {"share it at a web size without its location",
         sources.Camera,
         {"--strip", "gps", "--fit", "800x800"},
         {"Nikon", "D70", "holiday", "family trip"}},
        {"share an XMP-tagged photo without its location", sources.XmpOnly, {"--strip", "gps"}, {"Harbour"}},
        {"share a phone photo without its location",
         sources.Phone,
         {"--strip", "gps", "--percent", "100"},
         {"Phone"}},
        {"share it as WebP without its location",
         sources.Camera,
         {"--strip", "gps", "--to", "webp"},
         {"Nikon", "D70"}},
        {"keep a web JPEG's own bytes, without its location",
         sources.Web,
         {"--strip", "gps", "--never-larger", "--percent", "100"},
         {"Nikon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path output =
            Compress(dir.Path(), std::string("gps") + std::to_string(&c - cases.data()), c.Source, c.Options);
        EXPECT_EQ(PositionTags(output), "");
        EXPECT_EQ(Validation(output), "OK");
        std::string kept;
        for (const char* tag : {"-Make", "-Model", "-Keywords", "-Comment", "-XMP-dc:Title"})
            kept += Exiftool({"-s", "-s", "-s", tag}, output);
        std::string want;
        for (const std::string& value : c.KeptTags) want += value + "\n";
        EXPECT_EQ(kept, want);
    }
    // The web JPEG was kept: its entropy-coded data is the source's, byte for byte.
    const std::vector<uint8_t> source = test::ReadBytes(sources.Web),
                               kept = test::ReadBytes(test::OnlyPicture(dir / "gps5"));
    EXPECT_EQ(kept.size(), source.size());
    const auto scan = [](const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
                return std::vector<uint8_t>(bytes.begin() + i, bytes.end());
        return std::vector<uint8_t>();
    };
    EXPECT_EQ(scan(kept), scan(source));
}

TEST_F(VelquoStrip, AllLeavesOnlyTheColourProfile) {
    struct Case {
        const char* Asked;
        fs::path Source;
        std::vector<std::string> Options;
        int Width, Height;  // as stored in the output
    };
    const std::vector<Case> cases = {
        {"publish a photo with no metadata",
         sources.Camera,
         {"--strip", "all", "--percent", "100"},
         900,
         600},
        {"publish a phone photo with no metadata, upright",
         sources.Phone,
         {"--strip", "all", "--percent", "100"},
         600,
         800},
        {"publish a web JPEG with no metadata, its profile kept",
         sources.Web,
         {"--strip", "all", "--never-larger", "--percent", "100"},
         900,
         600},
        {"publish as WebP with no metadata", sources.Web, {"--strip", "all", "--to", "webp"}, 450, 300},
    };
    const std::string sourceProfile = Exiftool({"-s", "-s", "-s", "-ProfileDescription"}, sources.Web);
    ASSERT_NE(sourceProfile, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path output =
            Compress(dir.Path(), std::string("all") + std::to_string(&c - cases.data()), c.Source, c.Options);
        EXPECT_EQ(
            Exiftool({"-a", "-G1", "-s", "-exif:all", "-iptc:all", "-xmp:all", "-comment", "-photoshop:all"},
                     output),
            "");
        EXPECT_EQ(Validation(output), "OK");
        const Raster pixels = LoadImageFile(output);
        EXPECT_EQ(pixels.Width, c.Width);
        EXPECT_EQ(pixels.Height, c.Height);
        if (c.Source == sources.Web) {
            EXPECT_EQ(Exiftool({"-s", "-s", "-s", "-ProfileDescription"}, output), sourceProfile);
        }
    }
}

// Every IFD0, Exif and GPS tag exiftool reads in file, "[Group] Name" to its value as a number.
std::map<std::string, std::string> ExifTags(const fs::path& file) {
    std::map<std::string, std::string> tags;
    std::istringstream lines(
        Exiftool({"-S", "-G1", "-a", "-n", "-IFD0:all", "-ExifIFD:all", "-GPS:all"}, file));
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return tags;
}

// A JPEG of 900 x 600 whose APP1 holds tiff, right after its start of image.
void WriteJpegWithExif(const fs::path& path, const std::vector<uint8_t>& tiff) {
    test::WriteTestJpeg(path, 900, 600);
    std::vector<uint8_t> jpeg = test::ReadBytes(path);
    std::vector<uint8_t> app1 = {0xFF, 0xE1};
    const std::vector<uint8_t> data = test::SectionData(test::ExifPayload(tiff));
    app1.insert(app1.end(), data.begin(), data.end());
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    test::WriteBytes(path, jpeg);
}

constexpr uint16_t TagGpsVersion = 0x0000, TagGpsLatitudeRef = 0x0001;

// IFD0 with the Make, an Exif pointer leading outside the block, the GPS pointer, and the pixel
// size after it, which the GPS pointer's removal moves up.
std::vector<uint8_t> ExifPointerOutside() {
    constexpr uint32_t Ifd0 = 8, MakeAt = 80, GpsIfd = 120;
    test::TiffBlock block(false, Ifd0);
    block.Directory(Ifd0, {{test::TagMake, test::TypeAscii, 6, MakeAt},
                           {test::TagExifOffset, test::TypeLong, 1, 50000},
                           {test::TagGpsInfo, test::TypeLong, 1, GpsIfd},
                           {test::TagExifImageWidth, test::TypeLong, 1, 4000},
                           {test::TagExifImageLength, test::TypeLong, 1, 3000}});
    block.Put(MakeAt, {'N', 'i', 'k', 'o', 'n', 0});
    block.Directory(GpsIfd, {{TagGpsVersion, test::TypeByte, 4, 0x00000202},
                             {TagGpsLatitudeRef, test::TypeAscii, 2, 0x0000004E}});  // "N"
    return block.Bytes();
}

// The Exif and GPS directories first, IFD0 last with the GPS pointer as its last entry, ending
// with the block: no room is left for a link to a next directory.
std::vector<uint8_t> GpsPointerLast() {
    constexpr uint32_t ExifIfd = 8, GpsIfd = 40, MakeAt = 70, Ifd0 = 76;
    test::TiffBlock block(true, Ifd0);
    block.Directory(ExifIfd, {{test::TagExifImageWidth, test::TypeLong, 1, 4000},
                              {test::TagExifImageLength, test::TypeLong, 1, 3000}});
    block.Directory(GpsIfd, {{TagGpsVersion, test::TypeByte, 4, 0x02020000},
                             {TagGpsLatitudeRef, test::TypeAscii, 2, 0x4E000000}});  // "N"
    block.Put(MakeAt, {'N', 'i', 'k', 'o', 'n', 0});
    block.Directory(Ifd0, {{test::TagMake, test::TypeAscii, 6, MakeAt},
                           {test::TagExifOffset, test::TypeLong, 1, ExifIfd},
                           {test::TagGpsInfo, test::TypeLong, 1, GpsIfd}});
    std::vector<uint8_t> bytes = block.Bytes();
    bytes.resize(Ifd0 + 2 + 3 * 12);
    return bytes;
}

// Damaged EXIF blocks with a position, compressed to half size without it. exiftool judges: the
// pixel size is the output's, every other tag reads as in the source, and no GPS tag is left.
TEST(VelquoStripDamaged, ThePixelSizeLandsInItsOwnFields) {
    for (const char* tool : {"exiftool"})
        if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
    struct Case {
        const char* Name;
        std::vector<uint8_t> Tiff;
        const char* WidthTag;  // where exiftool finds the pixel size
        const char* HeightTag;
    };
    const Case cases[] = {
        {"an Exif pointer outside the block", ExifPointerOutside(), "[IFD0] ExifImageWidth",
         "[IFD0] ExifImageHeight"},
        {"the GPS pointer last, at the block's end", GpsPointerLast(), "[ExifIFD] ExifImageWidth",
         "[ExifIFD] ExifImageHeight"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path source = dir / (std::to_string(&c - cases) + ".jpg");
        WriteJpegWithExif(source, c.Tiff);
        std::map<std::string, std::string> want = ExifTags(source);
        ASSERT_EQ(want[c.WidthTag], "4000");
        ASSERT_NE(want["[GPS] GPSVersionID"], "");
        std::erase_if(want, [](const auto& tag) { return tag.first.starts_with("[GPS]"); });
        want[c.WidthTag] = "450";
        want[c.HeightTag] = "300";
        const fs::path output =
            Compress(dir.Path(), "out" + std::to_string(&c - cases), source, {"--strip", "gps", "--percent", "50"});
        EXPECT_EQ(ExifTags(output), want);
        EXPECT_EQ(PositionTags(output), "");
    }
}

}  // namespace
}  // namespace velquo
