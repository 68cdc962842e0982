// CopyExif on files: what reaches the compressed output, and every case that must leave it alone.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ExifBuilder.h"
#include "exif/CopyExif.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "support/TestSupport.h"

namespace velquo::test {
namespace {

constexpr uint8_t App1 = 0xE1, App13 = 0xED, Com = 0xFE;

std::vector<uint8_t> ExifBlock(uint32_t width, uint32_t height) {
    TiffBlock tiff(true, 8);
    tiff.Directory(8, {{TagMake, TypeAscii, 4, 0x41424300}, {TagExifOffset, TypeLong, 1, 40}});
    tiff.Directory(40,
                   {{TagExifImageWidth, TypeShort, 1, width}, {TagExifImageLength, TypeShort, 1, height}});
    return ExifPayload(tiff.Bytes());
}

const JpegSection Iptc = TextSection(App13, "Photoshop 3.0");
const JpegSection Comment = TextSection(Com, "a comment");

// The encoder's own output for a 40 x 30 picture: SOI, JFIF APP0, tables, scan.
std::vector<uint8_t> EncodedOutput() {
    return EncodeJpeg(TestPattern(40, 30), JpegSettings{90, false});
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CopyExif, CarriesTheSectionsWithTheOutputSize) {
    TempDir dir;
    const auto source = dir / "camera.JPG", output = dir / "out.jpg";
    WriteBytes(
        source,
        JpegWithSections(
            {TextSection(0xE0, std::string("JFIF\0", 5)), {App1, ExifBlock(4000, 3000)}, Comment, Iptc}));
    const std::vector<uint8_t> encoded = EncodedOutput();
    ASSERT_EQ(encoded[3], 0xE0) << "the encoder writes a JFIF APP0 after SOI";
    WriteBytes(output, encoded);

    CopyExif(Utf8FromPath(source), Utf8FromPath(output));

    std::vector<uint8_t> expected{0xFF, 0xD8, 0xFF, App1};
    expected = Concat(expected, SectionData(ExifBlock(40, 30)));
    expected = Concat(Concat(expected, {0xFF, App13}), SectionData(Iptc.Payload));
    expected = Concat(Concat(expected, {0xFF, Com}), SectionData(Comment.Payload));
    const size_t jfifEnd = 4 + (size_t{encoded[4]} << 8 | encoded[5]);
    expected.insert(expected.end(), encoded.begin() + static_cast<std::ptrdiff_t>(jfifEnd), encoded.end());
    EXPECT_EQ(ReadBytes(output), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
        << "no temporary file left";

    VELQUO_REQUIRE_PROGRAM("exiftool");
    const CommandResult tags = RunProgram({"exiftool", "-s3", "-n", "-ExifImageWidth", "-ExifImageHeight",
                                           "-Make", "-Comment", "-JFIFVersion", Utf8FromPath(output)});
    EXPECT_EQ(tags.Output, "40\n30\nABC\na comment\n");
}

struct UnchangedCase {
    const char* Name;
    std::string SourceName;
    std::vector<uint8_t> Source;  // empty: no source file
    std::string OutputName;
    std::vector<uint8_t> Output;  // empty: no output file
};
void PrintTo(const UnchangedCase& c, std::ostream* os) {
    *os << c.Name;
}

std::vector<UnchangedCase> UnchangedCases() {
    const std::vector<uint8_t> withExif = JpegWithSections({{App1, ExifBlock(4000, 3000)}, Comment});
    const std::vector<uint8_t> encoded = EncodedOutput();
    const std::vector<uint8_t> bmp = ToPpm(TestPattern(4, 4));  // any bytes that are not JPEG
    const JpegSection table = TextSection(0xDB, "tables");
    return {
        {"PngNamedSource", "s.png", withExif, "o.jpg", encoded},
        {"BmpSource", "s.bmp", bmp, "o.jpg", encoded},
        {"NonJpegBytesNamedJpg", "s.jpg", bmp, "o.jpg", encoded},
        {"SourceMissing", "s.jpg", {}, "o.jpg", encoded},
        {"JpegWithoutApp1", "s.jpg", JpegWithSections({Iptc, Comment}), "o.jpg", encoded},
        {"App1AsSixthSection", "s.jpg",
         JpegWithSections({Comment, table, table, table, table, {App1, ExifBlock(9, 9)}}), "o.jpg", encoded},
        {"OutputMissing", "s.jpg", withExif, "o.jpg", {}},
        {"OutputNotJpeg", "s.jpg", withExif, "o.jpg", bmp},
        {"OutputJpegCutShort", "s.jpg", withExif, "o.jpg",
         std::vector<uint8_t>(encoded.begin(), encoded.begin() + 30)},
    };
}

class CopyExifUnchanged : public testing::TestWithParam<UnchangedCase> {};

TEST_P(CopyExifUnchanged, LeavesTheOutputAsWritten) {
    const UnchangedCase& c = GetParam();
    TempDir dir;
    const auto source = dir / c.SourceName, output = dir / c.OutputName;
    if (!c.Source.empty()) WriteBytes(source, c.Source);
    if (!c.Output.empty()) WriteBytes(output, c.Output);

    CopyExif(Utf8FromPath(source), Utf8FromPath(output));

    if (c.Output.empty()) {
        EXPECT_FALSE(std::filesystem::exists(output));
    } else {
        EXPECT_EQ(ReadBytes(output), c.Output);
    }
    const auto files = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    EXPECT_EQ(files, (c.Source.empty() ? 0 : 1) + (c.Output.empty() ? 0 : 1)) << "no file added";
}

INSTANTIATE_TEST_SUITE_P(CopyExif, CopyExifUnchanged, testing::ValuesIn(UnchangedCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velquo::test
