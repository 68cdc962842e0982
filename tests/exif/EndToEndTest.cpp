// Real camera files through 'velquo compress --percent 50', checked with exiftool and byte by byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "compress/CompressImage.h"
#include "files/Paths.h"
#include "support/TestSupport.h"

namespace velquo::test {
namespace {

struct HeaderSection {
    uint8_t Code;
    std::vector<uint8_t> Data;  // length field and payload
};

// The marker sections from SOI up to and including SOS, read plainly; stops at anything else.
std::vector<HeaderSection> HeaderSections(const std::vector<uint8_t>& file) {
    std::vector<HeaderSection> sections;
    size_t pos = 2;
    while (pos + 4 <= file.size() && file[pos] == 0xFF) {
        const uint8_t code = file[pos + 1];
        if (code == 0xFF) {
            ++pos;
            continue;
        }
        const size_t length = size_t{file[pos + 2]} << 8 | file[pos + 3];
        if (pos + 2 + length > file.size()) break;
        sections.push_back(
            {code, std::vector<uint8_t>(file.begin() + pos + 2, file.begin() + pos + 2 + length)});
        if (code == 0xDA) break;
        pos += 2 + length;
    }
    return sections;
}

std::vector<uint8_t> FirstOf(const std::vector<HeaderSection>& sections, uint8_t code) {
    for (const HeaderSection& section : sections)
        if (section.Code == code) return section.Data;
    return {};
}

std::vector<uint8_t> LastOf(const std::vector<HeaderSection>& sections, uint8_t code) {
    std::vector<uint8_t> last;
    for (const HeaderSection& section : sections)
        if (section.Code == code) last = section.Data;
    return last;
}

// The value field of the one entry with this tag and count 1 of type SHORT, LONG or SLONG, found
// by its bytes; with its type.
struct ValueField {
    size_t Index;
    uint16_t Type;
};

std::optional<ValueField> FindValueField(const std::vector<uint8_t>& app1, uint16_t tag) {
    const bool bigEndian = app1.size() > 9 && app1[8] == 'M';
    const auto u16 = [&](uint16_t v) {
        return bigEndian ? std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)}
                         : std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)};
    };
    std::vector<ValueField> found;
    for (const uint16_t type : {3, 4, 9}) {
        std::vector<uint8_t> pattern = u16(tag);
        const auto typeBytes = u16(type);
        pattern.insert(pattern.end(), typeBytes.begin(), typeBytes.end());
        const std::vector<uint8_t> one =
            bigEndian ? std::vector<uint8_t>{0, 0, 0, 1} : std::vector<uint8_t>{1, 0, 0, 0};
        pattern.insert(pattern.end(), one.begin(), one.end());
        for (auto it = app1.begin() + 16;
             (it = std::search(it, app1.end(), pattern.begin(), pattern.end())) != app1.end(); ++it)
            found.push_back({static_cast<size_t>(it - app1.begin()) + 8, type});
    }
    if (found.size() != 1) return std::nullopt;
    return found.front();
}

void PutField(std::vector<uint8_t>& app1, const ValueField& field, uint32_t value) {
    const bool bigEndian = app1[8] == 'M';
    const size_t width = field.Type == 3 ? 2 : 4;
    for (size_t i = 0; i < width; ++i)
        app1[field.Index + (bigEndian ? width - 1 - i : i)] = static_cast<uint8_t>(value >> (8 * i));
}

// exiftool's EXIF, IPTC and comment lines, "[Group] Tag : value", numbers unformatted.
std::vector<std::string> MetadataLines(const std::filesystem::path& file) {
    const CommandResult result = RunProgram(
        {"exiftool", "-G1", "-a", "-s", "-n", "-EXIF:all", "-IPTC:all", "-File:Comment", Utf8FromPath(file)});
    std::vector<std::string> lines;
    std::istringstream in(result.Output);
    for (std::string line; std::getline(in, line);) {
        // The thumbnail's position counts from the start of the file, which moves with the section.
        if (line.find("ThumbnailOffset ") != std::string::npos) continue;
        lines.push_back(line);
    }
    return lines;
}

std::string Group(const std::string& line) {
    return line.substr(1, line.find(']') - 1);
}

std::string Tag(const std::string& line) {
    std::istringstream in(line.substr(line.find(']') + 1));
    std::string tag;
    in >> tag;
    return tag;
}

std::vector<std::string> Replace(std::vector<std::string> lines, const std::string& tag, int32_t value) {
    for (std::string& line : lines)
        if (Group(line) == "ExifIFD" && Tag(line) == tag)
            line = line.substr(0, line.find(": ") + 2) + std::to_string(value);
    return lines;
}

std::vector<std::string> Without(std::vector<std::string> lines, bool (*drop)(const std::string& group)) {
    std::erase_if(lines, [&](const std::string& line) { return drop(Group(line)); });
    return lines;
}

int32_t FileDimension(const std::filesystem::path& file, const char* tag) {
    return std::stoi(RunProgram({"exiftool", "-s3", std::string("-File:") + tag, Utf8FromPath(file)}).Output);
}

// Compresses one file at 50 % through the binary; the picture it wrote.
std::filesystem::path CompressThroughBinary(const std::filesystem::path& source, const TempDir& dir) {
    const std::filesystem::path out = dir / "out";
    const CommandResult run = RunProgram(
        {VELQUO_BINARY, "compress", "--percent", "50", "--out", Utf8FromPath(out), Utf8FromPath(source)});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        if (entry.path().extension() != ".html") files.push_back(entry.path());  // beside it, the report
    if (files.size() != 1) ADD_FAILURE() << files.size() << " pictures in the output folder";
    return files.empty() ? out : files.front();
}

struct CameraCase {
    const char* File;
    bool Shared;   // in ../shared/fixtures/exif, else in tests/data/exif
    bool Exif;     // the source's EXIF reaches the output (not an XMP packet in its place)
    bool Updated;  // ExifImageWidth/Height become the output's size
    bool Iptc;     // within the sections the scan keeps
    bool Comment;
};
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.File;
}

class CameraFile : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraFile, KeepsItsMetadataWithTheNewSize) {
    const CameraCase& c = GetParam();
    std::filesystem::path source;
    if (c.Shared) {
        VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
        source = fixtures / "exif" / c.File;
    } else {
        source = ProjectData(std::string("exif/") + c.File);
    }
    VELQUO_REQUIRE_PROGRAM("exiftool");
    TempDir dir;
    const std::filesystem::path output = CompressThroughBinary(source, dir);
    const int32_t width = FileDimension(output, "ImageWidth"), height = FileDimension(output, "ImageHeight");

    // Layout: SOI, the carried sections in the order APP1, APP13, COM, then the encoder's tables;
    // no JFIF APP0.
    const std::vector<HeaderSection> in = HeaderSections(ReadBytes(source)),
                                     out = HeaderSections(ReadBytes(output));
    std::vector<uint8_t> codes;
    for (const HeaderSection& section : out) codes.push_back(section.Code);
    std::vector<uint8_t> expectedCodes{0xE1};
    if (c.Iptc) expectedCodes.push_back(0xED);
    if (c.Comment) expectedCodes.push_back(0xFE);
    ASSERT_GE(codes.size(), expectedCodes.size());
    EXPECT_EQ(std::vector<uint8_t>(codes.begin(), codes.begin() + expectedCodes.size()), expectedCodes);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xE0), 0) << "no JFIF section";
    if (c.Iptc) {
        EXPECT_EQ(out[1].Data, FirstOf(in, 0xED));
    }
    if (c.Comment) {
        EXPECT_EQ(out[expectedCodes.size() - 1].Data, LastOf(in, 0xFE));
    }

    // The APP1 is the source's first, changed in the two value fields only.
    std::vector<uint8_t> expectedApp1 = FirstOf(in, 0xE1);
    if (c.Updated) {
        const auto widthField = FindValueField(expectedApp1, 0xA002),
                   heightField = FindValueField(expectedApp1, 0xA003);
        ASSERT_TRUE(widthField && heightField);
        PutField(expectedApp1, *widthField, static_cast<uint32_t>(width));
        PutField(expectedApp1, *heightField, static_cast<uint32_t>(height));
    }
    EXPECT_EQ(out[0].Data, expectedApp1);

    // What exiftool reads: every EXIF and IPTC tag and the comment as in the source, but the size.
    std::vector<std::string> expected = MetadataLines(source);
    if (c.Updated) expected = Replace(Replace(expected, "ExifImageWidth", width), "ExifImageHeight", height);
    if (!c.Exif)
        expected = Without(expected, [](const std::string& g) { return g != "IPTC" && g != "File"; });
    if (!c.Iptc) expected = Without(expected, [](const std::string& g) { return g == "IPTC"; });
    if (!c.Comment) expected = Without(expected, [](const std::string& g) { return g == "File"; });
    EXPECT_EQ(MetadataLines(output), expected);
}

INSTANTIATE_TEST_SUITE_P(
    CopyExif, CameraFile,
    testing::Values(
        // Intel and Motorola blocks with SHORT, LONG and SLONG sizes.
        CameraCase{"ianare_Canon_DIGITAL_IXUS_400.jpg", true, true, true, false, false},
        CameraCase{"ianare_Nikon_D70.jpg", true, true, true, false, true},
        CameraCase{"ianare_Fujifilm_FinePix6900ZOOM.jpg", true, true, true, false, false},
        CameraCase{"mde_Kodak_DX4330.jpg", true, true, true, false, false},
        CameraCase{"mde_Samsung_GT-I9505_Galaxy_S4.jpg", true, true, true, false, false},
        CameraCase{"exiv2_exiv2-bug884c.jpg", true, true, true, false, false},
        CameraCase{"exiv2_pr_1994_poc1.jpg", true, true, true, false, false},
        CameraCase{"ianare_gps_DSCN0010.jpg", true, true, true, false, false},
        CameraCase{"ianare_xmp_BlueSquare.jpg", true, true, true, true, false},
        CameraCase{"mde_Multiple_ICC_segments.jpg", true, true, true, true, false},
        // Comment, IPTC and EXIF in reverse order; carried as EXIF, IPTC, comment.
        CameraCase{"exiv2_smiley1.jpg", true, true, true, true, true},
        // Stray bytes before the tables, after the carried sections.
        CameraCase{"mde_issue_121.jpg", false, true, true, true, false},
        // No size tags (the thumbnail's 0x0100/0x0101 stay), sizes of 0, a broken Exif pointer.
        CameraCase{"ianare_exif-org_kodak-dc210.jpg", true, true, false, false, true},
        CameraCase{"ianare_tests_32-lens_data.jpeg", true, true, false, false, false},
        CameraCase{"ianare_tests_30-type_error.jpg", true, true, false, true, false},
        // IPTC and the comment lie beyond the twentieth section.
        CameraCase{"exiftool_ExifTool.jpg", true, true, true, false, false},
        // An XMP APP1 ahead of the EXIF one is carried in its place; the EXIF block is lost.
        CameraCase{"ianare_xmp_no_exif.jpg", true, false, false, true, false}),
    [](const auto& info) {
        std::string name = info.param.File;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
            '_');
        return name;
    });

struct PlainCase {
    const char* File;
    bool Shared;
};
void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.File;
}

class FileWithoutExif : public testing::TestWithParam<PlainCase> {};

// Nothing is carried without an EXIF section, whatever else the source holds: the output is the
// encoder's own.
TEST_P(FileWithoutExif, GivesTheEnginesOwnOutput) {
    const PlainCase& c = GetParam();
    std::filesystem::path source;
    if (c.Shared) {
        VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
        source = fixtures / c.File;
    } else {
        source = ProjectData(c.File);
    }
    TempDir dir;
    const std::filesystem::path output = CompressThroughBinary(source, dir);
    const std::filesystem::path plain = dir / "plain.jpg";
    CompressImage(Utf8FromPath(source), Utf8FromPath(plain), 90, Sizing::Percent, 50);
    EXPECT_EQ(ReadBytes(output), ReadBytes(plain));
}

INSTANTIATE_TEST_SUITE_P(CopyExif, FileWithoutExif,
                         testing::Values(PlainCase{"exif/jpegsuite_baseline_32x32x8_comments.jpg", false},
                                         PlainCase{"exif/exiftool_IPTC.jpg", true},
                                         PlainCase{"exif/jpegsuite_baseline_32x32x8_cmyk.jpg", true},
                                         PlainCase{"exif/jpegsuite_baseline_32x32x8_grayscale.jpg", true},
                                         PlainCase{"png/exif2c08.png", true},
                                         PlainCase{"bmp/g_rgb24.bmp", true}),
                         [](const auto& info) {
                             std::string name = info.param.File;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace velquo::test
