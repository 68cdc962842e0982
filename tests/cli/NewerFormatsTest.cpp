// HEIC, AVIF, WebP and TIFF end to end through `velquo compress` and `velquo watermark`: files
// made by the formats' own tools come out as JPEG files that a viewer shows upright, with the
// camera's EXIF (exiftool as the judge) and the new pixel size, and with pixels that the formats'
// own decoders (heif-convert, dwebp, Pillow) agree with as far as JPEG encoding allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "support/CliSupport.h"
#include "support/IccTestSupport.h"
#include "support/NewerFormatFiles.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

#define VELQUO_REQUIRE_MADE(made) \
    if (!(made)) GTEST_SKIP() << "heif-enc, cwebp, exiftool or Python with Pillow is missing (" #made ")"

// One exiftool tag of file, as a number where it is one ("-n"); empty when absent.
std::string Tag(const fs::path& file, const std::string& tag) {
    const auto run = test::RunProgram({"exiftool", "-s3", "-n", "-" + tag, file.string()});
    std::string value = run.Output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

fs::path Compress(const fs::path& source, const fs::path& out, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"compress", "--no-report", "--out", out.string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(source.string());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return test::OnlyPicture(out);
}

// What a viewer shows of the output at half size: 32 x 48, red at the top left, blue at the top right.
const std::string UprightAtHalf = "32 48 red blue";

struct CameraCase {
    const char* Name;
    int ExifOrientation;  // what the output's EXIF must say
    bool (*Make)(const fs::path& file, const fs::path& work);
};

bool HeicFromCamera(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 6) && test::MakeHeif(file, work / "camera.jpg");
}
bool WebpFromCamera(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 6, test::AdobeRgbProfilePath) &&
           test::MakeWebp(file, work / "camera.jpg");
}
bool TurnedHeic(const fs::path& file, const fs::path& work) {
    return test::MakeTurnedHeic(file, work);
}

// A phone's or camera's picture comes out as a JPEG viewer shows it upright: from heif-enc's files
// (rows as stored, EXIF orientation 6 kept for the viewer), from a HEIC whose container turns it
// (rows turned by libheif, so the EXIF says 1) and from cwebp's WebP; each with the camera's tags
// and its new pixel size.
TEST(NewerFormats, CameraPicturesComeOutUprightWithTheirExifAndNewSize) {
    const CameraCase cases[] = {
        {"camera.heic", 6, HeicFromCamera},
        {"camera.avif", 6, HeicFromCamera},
        {"turned.heic", 1, TurnedHeic},
        {"camera.webp", 6, WebpFromCamera},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path file = dir / c.Name;
        VELQUO_REQUIRE_MADE(c.Make(file, dir.Path()));
        const fs::path output = Compress(file, dir / "out", {"--percent", "50", "--quality", "95"});
        EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
        EXPECT_EQ(Tag(output, "Orientation"), std::to_string(c.ExifOrientation));
        EXPECT_EQ(Tag(output, "Make"), "VelquoCam");
        EXPECT_EQ(Tag(output, "Model"), "Test 1");
        EXPECT_EQ(Tag(output, "DateTimeOriginal"), "2024:01:02 03:04:05");
        // The EXIF size is the output's stored size.
        EXPECT_EQ(Tag(output, "ExifImageWidth"), Tag(output, "ImageWidth"));
        EXPECT_EQ(Tag(output, "ExifImageHeight"), Tag(output, "ImageHeight"));
        EXPECT_EQ(Tag(output, "ExifImageWidth"), c.ExifOrientation == 6 ? "48" : "32");
    }
}

// An RGB profile in a HEIC's 'colr' box, a WebP's ICCP chunk or a TIFF's tag is carried byte for
// byte, as a JPEG's is; --srgb renders it instead.
TEST(NewerFormats, ProfilesFollowTheColourRules) {
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << "Debian's Adobe RGB profile is missing";
    test::TempDir dir;
    const fs::path heic = dir / "camera.heic", webp = dir / "camera.webp", tiff = dir / "scan.tiff";
    VELQUO_REQUIRE_MADE(WebpFromCamera(webp, dir.Path()));  // its camera JPEG carries the profile
    VELQUO_REQUIRE_MADE(test::MakeHeif(heic, dir / "camera.jpg"));
    VELQUO_REQUIRE_MADE(test::MakeTiff(tiff, dir.Path(), 6, test::AdobeRgbProfilePath));
    for (const fs::path& source : {heic, webp, tiff}) {
        SCOPED_TRACE(source.filename().string());
        const fs::path carried = Compress(source, dir / ("carried-" + source.extension().string().substr(1)));
        EXPECT_EQ(test::RunProgram({"exiftool", "-b", "-ICC_Profile", carried.string()}).Output,
                  std::string(profile.begin(), profile.end()));
        const fs::path rendered =
            Compress(source, dir / ("srgb-" + source.extension().string().substr(1)), {"--srgb"});
        EXPECT_EQ(Tag(rendered, "ProfileDescription"), "");
    }
}

// A TIFF is turned upright by its own Orientation tag (no EXIF goes with it).
TEST(NewerFormats, TiffsComeOutUprightWhateverTheirOrientation) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        test::TempDir dir;
        const fs::path tiff = dir / "scan.tif";
        VELQUO_REQUIRE_MADE(test::MakeTiff(tiff, dir.Path(), orientation, test::AdobeRgbProfilePath));
        const fs::path output = Compress(tiff, dir / "out", {"--percent", "50", "--quality", "95"});
        EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
        EXPECT_EQ(Tag(output, "Orientation"), "");
    }
}

// The differences of the output from a picture, no larger than JPEG encoding at quality 95 makes of
// the picture itself.
void ExpectPixelsAgree(const fs::path& expected, const fs::path& output) {
    std::istringstream words(test::AskFormatOracle({"compare", expected.string(), output.string(), "95"}));
    double mean = 0, p99 = 0, baseMean = 0, baseP99 = 0;
    ASSERT_TRUE(words >> mean >> p99 >> baseMean >> baseP99) << words.str();
    EXPECT_LE(mean, 1.5 * baseMean + 0.5) << p99 << " " << baseMean << " " << baseP99;
    EXPECT_LE(p99, 1.5 * baseP99 + 2) << mean << " " << baseMean;
    std::printf("      against the oracle: mean %.2f, p99 %.0f (JPEG alone: %.2f, %.0f)\n", mean, p99,
                baseMean, baseP99);
}

// Every angle of 'irot' followed by 'imir' on either axis, as encoders write them, over stored rows
// that the two turn upright: each comes out upright, at the size shown, pixel for pixel as
// heif-convert shows the file, its EXIF saying Orientation 1 (the camera's said 6). The same for
// 10-bit HEICs and 12-bit AVIFs, which libheif cannot mirror: against heif-convert's picture of the
// rows without the boxes, turned and mirrored as they declare.
TEST(NewerFormats, RotationThenMirrorComesOutAsTheContainerShowsIt) {
    const struct {
        const char* Extension;
        int Bits;
    } depths[] = {{".heic", 8}, {".heic", 10}, {".avif", 12}};
    for (const auto& depth : depths) {
        for (int quarters = 0; quarters < 4; ++quarters) {
            for (int axis = 0; axis < 2; ++axis) {
                const std::vector<std::string> boxes = {"irot=" + std::to_string(quarters),
                                                        "imir=" + std::to_string(axis)};
                SCOPED_TRACE(std::string(depth.Extension) + " " + std::to_string(depth.Bits) + "-bit " +
                             boxes[0] + " " + boxes[1]);
                std::printf("    %d-bit %s, %s %s\n", depth.Bits, depth.Extension + 1, boxes[0].c_str(),
                            boxes[1].c_str());
                test::TempDir dir;
                const fs::path file = dir / ("turned" + std::string(depth.Extension));
                VELQUO_REQUIRE_MADE(test::MakeTransformedHeif(file, dir.Path(), boxes, depth.Bits));
                VELQUO_REQUIRE_PROGRAM("heif-convert");
                // The oracle: heif-convert's picture, or for the deeper files its picture of the
                // plain rows with the boxes' turns applied.
                const fs::path oracle = dir / "oracle.png";
                const fs::path decoded =
                    depth.Bits == 8 ? file : dir / ("turned-plain" + std::string(depth.Extension));
                const auto converted = test::RunProgram({"heif-convert", decoded.string(), oracle.string()});
                ASSERT_EQ(converted.ExitCode, 0) << converted.Errors;
                // Its pixels alone: heif-convert copies the EXIF, whose orientation no longer holds.
                std::vector<std::string> args = {"transformed", oracle.string(), oracle.string()};
                if (depth.Bits != 8) args.insert(args.end(), boxes.begin(), boxes.end());
                test::AskFormatOracle(args);
                EXPECT_EQ(test::AskFormatOracle({"shown", oracle.string()}), "64 96 red blue");
                const fs::path output = Compress(file, dir / "out", {"--percent", "100", "--quality", "95"});
                EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), "64 96 red blue");
                ExpectPixelsAgree(oracle, output);
                if (depth.Bits == 8) {
                    EXPECT_EQ(Tag(output, "Orientation"), "1");
                    EXPECT_EQ(Tag(output, "Make"), "VelquoCam");
                    EXPECT_EQ(Tag(output, "ExifImageWidth"), "64");
                    EXPECT_EQ(Tag(output, "ExifImageHeight"), "96");
                }
            }
        }
    }
}

// A clean aperture among the turns is applied where the container lists it, here after both.
TEST(NewerFormats, ACropAmongTheTurnsAppliesInItsPlace) {
    test::TempDir dir;
    const fs::path file = dir / "cropped.heic";
    const std::vector<std::string> boxes = {"irot=1", "imir=1", "clap=48,80,-4,2"};
    VELQUO_REQUIRE_MADE(test::MakeTransformedHeif(file, dir.Path(), {"irot=1", "imir=1"}, 10));
    // The boxes over the same rows, the crop last.
    test::AskFormatOracle({"add-transforms", (dir / "cropped-plain.heic").string(), file.string(), boxes[0],
                           boxes[1], boxes[2]});
    VELQUO_REQUIRE_PROGRAM("heif-convert");
    const fs::path oracle = dir / "oracle.png";
    ASSERT_EQ(
        test::RunProgram({"heif-convert", (dir / "cropped-plain.heic").string(), oracle.string()}).ExitCode,
        0);
    test::AskFormatOracle({"transformed", oracle.string(), oracle.string(), boxes[0], boxes[1], boxes[2]});
    const fs::path output = Compress(file, dir / "out", {"--percent", "100", "--quality", "95"});
    EXPECT_EQ(Tag(output, "ImageWidth"), "48");
    EXPECT_EQ(Tag(output, "ImageHeight"), "80");
    ExpectPixelsAgree(oracle, output);
}

// Transforms listed before the primary image's own properties, as some encoders write them: an
// 8-bit AVIF with no 'colr', whose 'irot' and 'imir' come before its 'ispe' and 'av1C'. libheif
// turns its handle's size only for an 'irot' listed after the 'ispe', but applies every transform
// when it decodes; the container's own boxes give the size shown. Each comes out upright at that
// size, pixel for pixel as heif-convert shows the file: with the mirror (which the reader applies
// itself), without it (which libheif applies), and with a clean aperture after them that reaches
// outside the picture (cut at its edge, where the handle gives it uncut).
TEST(NewerFormats, TransformsListedBeforeTheSizeShowTheContainersPicture) {
    const struct {
        const char* Name;
        std::vector<std::string> Boxes;
        const char* Shown;  // "W H TOPLEFT TOPRIGHT"; empty where the crop cuts into the corner blocks
        const char* Width;
        const char* Height;
    } cases[] = {
        {"a turn and a mirror", {"irot=3", "imir=0"}, "64 96 red blue", "64", "96"},
        {"a turn alone", {"irot=3"}, "64 96 red blue", "64", "96"},
        {"a crop reaching outside after them", {"irot=3", "imir=0", "clap=48,80,12,0"}, "", "44", "80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::printf("    %s\n", c.Name);
        test::TempDir dir;
        const fs::path file = dir / "arranged.avif";
        std::vector<std::string> turns;
        for (const std::string& box : c.Boxes)
            if (!box.starts_with("clap")) turns.push_back(box);
        VELQUO_REQUIRE_MADE(test::MakeTransformedHeif(file, dir.Path(), turns, 8, true));
        if (turns.size() != c.Boxes.size()) {
            std::vector<std::string> args = {"add-transforms-first", (dir / "arranged-plain.avif").string(),
                                             file.string()};
            args.insert(args.end(), c.Boxes.begin(), c.Boxes.end());
            test::AskFormatOracle(args);
        }
        VELQUO_REQUIRE_PROGRAM("heif-convert");
        const fs::path oracle = dir / "oracle.png";
        const auto converted = test::RunProgram({"heif-convert", file.string(), oracle.string()});
        ASSERT_EQ(converted.ExitCode, 0) << converted.Errors;
        test::AskFormatOracle({"transformed", oracle.string(), oracle.string()});  // its pixels alone
        const fs::path output = Compress(file, dir / "out", {"--percent", "100", "--quality", "95"});
        if (!fs::exists(output)) continue;
        if (*c.Shown != '\0') {
            EXPECT_EQ(test::AskFormatOracle({"shown", oracle.string()}), c.Shown);
            EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), c.Shown);
        }
        EXPECT_EQ(Tag(output, "ImageWidth"), c.Width);
        EXPECT_EQ(Tag(output, "ImageHeight"), c.Height);
        EXPECT_EQ(Tag(output, "Orientation"), "1");
        ExpectPixelsAgree(oracle, output);
    }
}

// A JPEG file from its first quantisation table on: what the encoder made of the rows, without the
// metadata sections before it.
std::vector<uint8_t> CodedRows(const fs::path& jpeg) {
    const std::vector<uint8_t> bytes = test::ReadBytes(jpeg);
    const uint8_t table[2] = {0xFF, 0xDB};
    return {std::search(bytes.begin(), bytes.end(), std::begin(table), std::end(table)), bytes.end()};
}

// A file that declares no mirror, and states no colour but sRGB's, still comes out of libheif's
// own decoding as it always has: its rows are heif-convert's picture, coded as that picture's PNG
// is, byte for byte. So for a HEIC and an AVIF as heif-enc writes them (the AVIF stating
// unspecified colour) and a HEIC with only an 'irot'.
TEST(NewerFormats, WithoutAMirrorOrColourStatedTheRowsAreLibheifsOwn) {
    VELQUO_REQUIRE_PROGRAM("heif-convert");
    const CameraCase cases[] = {
        {"camera.heic", 6, HeicFromCamera},
        {"camera.avif", 6, HeicFromCamera},
        {"turned.heic", 1, TurnedHeic},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path file = dir / c.Name;
        VELQUO_REQUIRE_MADE(c.Make(file, dir.Path()));
        const fs::path png = dir / "libheif.png";
        ASSERT_EQ(test::RunProgram({"heif-convert", file.string(), png.string()}).ExitCode, 0);
        const std::vector<std::string> options = {"--percent", "100", "--quality", "95"};
        const fs::path output = Compress(file, dir / "out", options);
        EXPECT_EQ(CodedRows(output), CodedRows(Compress(png, dir / "from-png", options)));
        EXPECT_FALSE(CodedRows(output).empty());
    }
}

// Every EXIF, GPS, IPTC and XMP tag exiftool reads in file, "[Group] Name" to its value as a number
// where it is one.
std::map<std::string, std::string> MetadataTags(const fs::path& file) {
    const auto run =
        test::RunProgram({"exiftool", "-S", "-G1", "-a", "-n", "-IFD0:all", "-ExifIFD:all", "-GPS:all",
                          "-InteropIFD:all", "-IPTC:all", "-XMP-dc:all", file.string()});
    std::map<std::string, std::string> tags;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return tags;
}

// A camera's TIFF and a scanner's, made by libtiff (through Pillow) with exiftool writing their
// EXIF: the output's EXIF holds every tag of the source's, tag for tag, but those of the TIFF's
// own pixels; its Orientation says 1, as the TIFF's 6 has been applied to the rows; its pixel size
// is the output's. What a JPEG's EXIF must hold besides is added where the TIFF lacks it, and
// exiftool finds nothing to warn of. The IPTC keywords come along; the XMP does not, as a JPEG's
// does not.
TEST(NewerFormats, TiffExifIsCarriedTagForTag) {
    const std::set<std::string> pixelStructure = {"[IFD0] ImageWidth",
                                                  "[IFD0] ImageHeight",
                                                  "[IFD0] BitsPerSample",
                                                  "[IFD0] Compression",
                                                  "[IFD0] StripOffsets",
                                                  "[IFD0] SamplesPerPixel",
                                                  "[IFD0] RowsPerStrip",
                                                  "[IFD0] StripByteCounts",
                                                  "[IFD0] Predictor",
                                                  "[IFD0] PlanarConfiguration",
                                                  "[IFD0] PhotometricInterpretation"};
    // Added where the TIFF lacks them: a JPEG's EXIF requires them.
    const std::set<std::string> requiredByJpeg = {
        "[IFD0] YCbCrPositioning",           "[ExifIFD] ExifVersion", "[ExifIFD] FlashpixVersion",
        "[ExifIFD] ComponentsConfiguration", "[ExifIFD] ColorSpace",  "[ExifIFD] ExifImageWidth",
        "[ExifIFD] ExifImageHeight"};
    for (const std::string kind : {"camera", "scanner"}) {
        SCOPED_TRACE(kind);
        test::TempDir dir;
        const fs::path tiff = dir / (kind + ".tif");
        VELQUO_REQUIRE_MADE(test::MakeTiffWithExif(tiff, dir.Path(), kind));
        const fs::path output = Compress(tiff, dir / "out", {"--percent", "50"});
        EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
        const std::map<std::string, std::string> source = MetadataTags(tiff), carried = MetadataTags(output);
        std::printf("    %s TIFF: tag | source | output\n", kind.c_str());
        for (const auto& [tag, value] : source) {
            if (pixelStructure.contains(tag)) continue;
            const std::string found = carried.contains(tag) ? carried.at(tag) : "(none)";
            std::printf("      %s | %s | %s\n", tag.c_str(), value.c_str(), found.c_str());
            if (tag == "[IFD0] Orientation") {
                EXPECT_EQ(found, "1");
            } else if (tag.starts_with("[XMP")) {
                EXPECT_EQ(found, "(none)") << tag;
            } else if (!requiredByJpeg.contains(tag)) {
                EXPECT_EQ(found, value) << tag;
            }
        }
        for (const auto& [tag, value] : carried) {
            if (source.contains(tag)) continue;
            std::printf("      %s | (none) | %s\n", tag.c_str(), value.c_str());
            EXPECT_TRUE(requiredByJpeg.contains(tag)) << tag << " " << value;
        }
        EXPECT_EQ(Tag(output, "ExifImageWidth"), "32");
        EXPECT_EQ(Tag(output, "ExifImageHeight"), "48");
        EXPECT_EQ(Tag(output, "Keywords"), "one, two");
        const auto validated = test::RunProgram({"exiftool", "-validate", "-warning", "-a", output.string()});
        EXPECT_EQ(validated.Output, "Validate                        : OK\n");
    }
}

// A TIFF whose tags say nothing of its picture (only its structure and orientation) has no EXIF to
// carry, and comes out as it always has.
TEST(NewerFormats, ATiffWithoutDescriptiveTagsCarriesNoExif) {
    test::TempDir dir;
    VELQUO_REQUIRE_MADE(test::MakeTiff(dir / "plain.tif", dir.Path(), 6));
    const fs::path output = Compress(dir / "plain.tif", dir / "out");
    EXPECT_EQ(test::RunProgram({"exiftool", "-S", "-EXIF:all", output.string()}).Output, "");
}

struct ColourDelta {
    double Mean2000 = 99, Max2000 = 99, Mean76 = 99, Max76 = 99;
};

// CIEDE2000 and CIE76 over the chart's patches between output and Little CMS's rendering of
// libheif's pixels of file (nclx_oracle.py delta ... how).
ColourDelta DeltaAgainstLittleCms(const fs::path& file, const fs::path& output, int primaries, int transfer,
                                  const std::string& how) {
    const fs::path oracle = file.parent_path() / (file.stem().string() + "-libheif.png");
    const auto converted = test::RunProgram({"heif-convert", file.string(), oracle.string()});
    EXPECT_EQ(converted.ExitCode, 0) << converted.Errors;
    std::istringstream words(test::AskNclxOracle({"delta", oracle.string(), output.string(),
                                                  std::to_string(primaries), std::to_string(transfer), how}));
    ColourDelta delta;
    words >> delta.Mean2000 >> delta.Max2000 >> delta.Mean76 >> delta.Max76;
    std::printf("      %s: CIEDE2000 mean %.2f max %.2f, CIE76 mean %.2f max %.2f\n", how.c_str(),
                delta.Mean2000, delta.Max2000, delta.Mean76, delta.Max76);
    return delta;
}

std::string ProfileDescription(const fs::path& file) {
    return Tag(file, "ICC_Profile:ProfileDescription");
}

// A chart stated in Display P3 or BT.2020 primaries with an SDR transfer carries a profile of
// those primaries, which shows it as Little CMS shows libheif's pixels through the same numbers;
// --srgb renders it into sRGB instead, as Little CMS does. Stated in sRGB's own primaries it comes
// out byte for byte as without any statement.
TEST(NewerFormats, NclxColourIsCarriedAsAProfileOrRenderedIntoSrgb) {
    VELQUO_REQUIRE_PROGRAM("heif-convert");
    const struct {
        int Primaries, Transfer;
        const char* Description;
    } cases[] = {
        {12, 13, "Display P3"}, {9, 14, "BT.2020, BT.709 transfer"}, {11, 1, "DCI-P3, BT.709 transfer"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        std::printf("    primaries %d, transfer %d\n", c.Primaries, c.Transfer);
        test::TempDir dir;
        const fs::path file = dir / "chart.heic";
        VELQUO_REQUIRE_MADE(test::MakeNclxHeic(file, dir.Path(), "wide", c.Primaries, c.Transfer));
        const fs::path carried = Compress(file, dir / "carried", {"--percent", "100", "--quality", "95"});
        EXPECT_EQ(ProfileDescription(carried), c.Description);
        const ColourDelta kept = DeltaAgainstLittleCms(file, carried, c.Primaries, c.Transfer, "profile");
        EXPECT_LE(kept.Mean2000, 1.0);
        EXPECT_LE(kept.Max2000, 2.5);
        const fs::path rendered =
            Compress(file, dir / "srgb", {"--percent", "100", "--quality", "95", "--srgb"});
        EXPECT_EQ(ProfileDescription(rendered), "");
        const ColourDelta srgb = DeltaAgainstLittleCms(file, rendered, c.Primaries, c.Transfer, "srgb");
        EXPECT_LE(srgb.Mean2000, 1.0);
        EXPECT_LE(srgb.Max2000, 2.5);
    }
    // sRGB's primaries: nothing changes.
    test::TempDir dir;
    VELQUO_REQUIRE_MADE(test::MakeNclxHeic(dir / "stated.heic", dir.Path(), "wide", 1, 13));
    const fs::path stated = Compress(dir / "stated.heic", dir / "stated");
    const fs::path plain = Compress(dir / "stated-plain.heic", dir / "plain");
    EXPECT_EQ(test::ReadBytes(stated), test::ReadBytes(plain));
    EXPECT_EQ(ProfileDescription(stated), "");
}

// A BT.2020 chart with a PQ or an HLG transfer comes out in sRGB, tone-mapped as the README says,
// as close to Little CMS's rendering of libheif's pixels through the same tone map as JPEG allows;
// clipped instead of rolled off, its brightest patches would differ by far more.
TEST(NewerFormats, HdrColourIsToneMappedIntoSrgb) {
    VELQUO_REQUIRE_PROGRAM("heif-convert");
    for (const auto& [chart, transfer] : {std::pair{"pq", 16}, std::pair{"hlg", 18}}) {
        SCOPED_TRACE(chart);
        std::printf("    BT.2020, %s\n", chart);
        test::TempDir dir;
        const fs::path file = dir / "hdr.heic";
        VELQUO_REQUIRE_MADE(test::MakeNclxHeic(file, dir.Path(), chart, 9, transfer));
        const fs::path output = Compress(file, dir / "out", {"--percent", "100", "--quality", "95"});
        EXPECT_EQ(ProfileDescription(output), "");
        const ColourDelta mapped = DeltaAgainstLittleCms(file, output, 9, transfer, "hdr");
        EXPECT_LE(mapped.Mean2000, 1.0);
        EXPECT_LE(mapped.Max2000, 3.0);
        const ColourDelta clipped = DeltaAgainstLittleCms(file, output, 9, transfer, "clipped");
        EXPECT_GT(clipped.Max2000, 5.0);
        // --srgb changes nothing: the rows are in sRGB already.
        const fs::path srgb = Compress(file, dir / "srgb", {"--percent", "100", "--quality", "95", "--srgb"});
        EXPECT_EQ(test::ReadBytes(srgb), test::ReadBytes(output));
    }
}

struct OracleCase {
    const char* Name;
    bool (*Make)(const fs::path& file, const fs::path& work);
    std::vector<std::string> (*Decode)(const fs::path& file, const fs::path& png);  // the oracle's command
};

std::vector<std::string> HeifConvert(const fs::path& file, const fs::path& png) {
    return {"heif-convert", file.string(), png.string()};
}
std::vector<std::string> Dwebp(const fs::path& file, const fs::path& png) {
    return {"dwebp", "-quiet", file.string(), "-o", png.string()};
}
bool DeepHeic(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 1) && test::MakeHeif(file, work / "camera.jpg", 10);
}
bool DeepAvif(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 1) && test::MakeHeif(file, work / "camera.jpg", 12);
}

// Every output at full size against the format's own decoder: the differences are no larger than
// JPEG encoding at the same quality makes of the oracle's own pixels.
TEST(NewerFormats, PixelsAgreeWithTheFormatsOwnDecoders) {
    const OracleCase cases[] = {
        {"camera.heic", HeicFromCamera, HeifConvert}, {"camera.avif", HeicFromCamera, HeifConvert},
        {"turned.heic", TurnedHeic, HeifConvert},     {"ten-bit.heic", DeepHeic, HeifConvert},
        {"twelve-bit.avif", DeepAvif, HeifConvert},   {"camera.webp", WebpFromCamera, Dwebp},
    };
    for (const OracleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path file = dir / c.Name, oracle = dir / "oracle.png";
        VELQUO_REQUIRE_MADE(c.Make(file, dir.Path()));
        VELQUO_REQUIRE_PROGRAM(c.Decode(file, oracle).front());
        const auto decoded = test::RunProgram(c.Decode(file, oracle));
        ASSERT_EQ(decoded.ExitCode, 0) << decoded.Errors;
        const fs::path output = Compress(file, dir / "out", {"--percent", "100", "--quality", "95"});
        std::istringstream words(test::AskFormatOracle({"compare", oracle.string(), output.string(), "95"}));
        double mean = 0, p99 = 0, baseMean = 0, baseP99 = 0;
        ASSERT_TRUE(words >> mean >> p99 >> baseMean >> baseP99);
        EXPECT_LE(mean, 1.5 * baseMean + 0.5) << p99 << " " << baseMean << " " << baseP99;
        EXPECT_LE(p99, 1.5 * baseP99 + 2) << mean << " " << baseMean;
    }
}

// A folder gives the newer formats only when --formats names them; a path named on the command
// line or in a --from list is taken whatever its format.
TEST(NewerFormats, FoldersGiveThemWhenFormatsSaySo) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    VELQUO_REQUIRE_MADE(HeicFromCamera(in / "a.heic", dir.Path()));
    VELQUO_REQUIRE_MADE(test::MakeWebp(in / "b.webp", dir / "camera.jpg"));
    VELQUO_REQUIRE_MADE(test::MakeTiff(in / "c.tif", dir.Path(), 1));
    fs::copy_file(dir / "camera.jpg", in / "d.jpg");
    const std::string out = (dir / "plain").string();

    auto run = test::RunVelquo({"compress", "--no-report", "--out", out, in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(out), (std::set<std::string>{"d_Velquo压缩.jpg"}));

    run = test::RunVelquo({"compress", "--no-report", "--formats", "HEIC,webp,tiff", "--out",
                           (dir / "named").string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "named"),
              (std::set<std::string>{"a_Velquo压缩.jpg", "b_Velquo压缩.jpg", "c_Velquo压缩.jpg"}));

    // The same for the subfolders of --recursive.
    fs::create_directories(in / "sub");
    fs::copy_file(in / "a.heic", in / "sub" / "e.heic");
    run = test::RunVelquo({"compress", "--no-report", "--recursive", "--formats", "heif", "--out",
                           (dir / "tree").string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "tree"), (std::set<std::string>{"a_Velquo压缩.jpg", "sub"}));
    EXPECT_EQ(test::FileNames(dir / "tree" / "sub"), (std::set<std::string>{"e_Velquo压缩.jpg"}));

    test::WriteBytes(dir / "list", [&] {
        const std::string text = (in / "a.heic").string() + "\n" + (in / "b.webp").string() + "\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    }());
    run = test::RunVelquo({"compress", "--no-report", "--from", (dir / "list").string(), "--out",
                           (dir / "listed").string(), (in / "c.tif").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "listed"),
              (std::set<std::string>{"a_Velquo压缩.jpg", "b_Velquo压缩.jpg", "c_Velquo压缩.jpg"}));
}

// The watermark run takes them as sources and as the mark, the source at the size it is shown.
TEST(NewerFormats, WatermarkTakesThemAsSourceAndMark) {
    test::TempDir dir;
    VELQUO_REQUIRE_MADE(TurnedHeic(dir / "turned.heic", dir.Path()));
    VELQUO_REQUIRE_MADE(WebpFromCamera(dir / "mark.webp", dir.Path()));
    const auto run = test::RunVelquo({"watermark", "--no-report", "--mark", (dir / "mark.webp").string(),
                                      "--out", (dir / "out").string(), (dir / "turned.heic").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const fs::path output = test::OnlyPicture(dir / "out");
    EXPECT_EQ(Tag(output, "ImageWidth"), std::to_string(test::ShownWidth));
    EXPECT_EQ(Tag(output, "ImageHeight"), std::to_string(test::ShownHeight));
}

// An animation gives its first frame; a HEIF of several pictures its primary one.
TEST(NewerFormats, AnimationsAndCollectionsGiveTheirFirstPicture) {
    test::TempDir dir;
    if (!test::HaveFormatOracle()) GTEST_SKIP() << "Python with Pillow is missing";
    test::AskFormatOracle({"webp-anim", (dir / "anim.webp").string()});
    fs::path output = Compress(dir / "anim.webp", dir / "anim", {"--percent", "100"});
    EXPECT_EQ(Tag(output, "ImageWidth"), "48");
    EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), "48 32 red red");

    VELQUO_REQUIRE_MADE(test::MakeCameraJpeg(dir / "first.jpg", 1));
    VELQUO_REQUIRE_MADE(test::MakeCameraJpeg(dir / "second.jpg", 6));
    VELQUO_REQUIRE_PROGRAM("heif-enc");
    const auto encoded = test::RunProgram({"heif-enc", "-q", "90", (dir / "first.jpg").string(),
                                           (dir / "second.jpg").string(), "-o", (dir / "two.heic").string()});
    ASSERT_EQ(encoded.ExitCode, 0) << encoded.Errors;
    output = Compress(dir / "two.heic", dir / "two", {"--percent", "50"});
    EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
    EXPECT_EQ(Tag(output, "ImageWidth"), "32");
}

// A damaged file fails with its library's reason and leaves no output; the run goes on.
TEST(NewerFormats, DamagedFilesFailWithTheirReason) {
    test::TempDir dir;
    VELQUO_REQUIRE_MADE(HeicFromCamera(dir / "whole.heic", dir.Path()));
    VELQUO_REQUIRE_MADE(test::MakeWebp(dir / "whole.webp", dir / "camera.jpg"));
    VELQUO_REQUIRE_MADE(test::MakeTiff(dir / "whole.tif", dir.Path(), 1));
    const struct {
        const char* Name;
        const char* Source;
        double Keep;  // the share of the file kept
        const char* Reason;
    } cases[] = {
        {"cut.heic", "whole.heic", 0.6, "HEIF: "},
        {"cut.webp", "whole.webp", 0.6, "WebP: "},
        {"cut.tif", "whole.tif", 0.5, "TIFF: "},
        {"head.tif", "whole.tif", 0.002, "TIFF: "},
    };
    std::vector<std::string> args = {"compress", "--no-report", "--out", (dir / "out").string()};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = test::ReadBytes(dir / c.Source);
        bytes.resize(std::max<size_t>(8, static_cast<size_t>(static_cast<double>(bytes.size()) * c.Keep)));
        test::WriteBytes(dir / c.Name, bytes);
        args.push_back((dir / c.Name).string());
    }
    args.push_back((dir / "camera.jpg").string());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 1) << run.Errors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t line = run.Errors.find(c.Name);
        ASSERT_NE(line, std::string::npos) << run.Errors;
        const std::string text = run.Errors.substr(line, run.Errors.find('\n', line) - line);
        EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
        // The reason is told on the picture's own line, with its status.
        EXPECT_NE(text.find("(GenericError)"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(dir / "out" / (fs::path(c.Name).stem().string() + "_Velquo压缩.jpg")));
    }
    EXPECT_TRUE(fs::exists(dir / "out" / "camera_Velquo压缩.jpg"));
}

}  // namespace
}  // namespace velquo
