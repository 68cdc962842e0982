// The section scan, the reading by file name and the rewrite, on hand-built JPEG files.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ExifBuilder.h"
#include "exif/ImgData.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "support/TestSupport.h"

namespace velquo::test {
namespace {

// Second bytes of the standard JPEG markers APP0, APP1, APP2, APP13, COM and DQT; every hand-built
// section is written as 0xFF followed by one of these, then its data.
constexpr uint8_t App0 = 0xE0, App1 = 0xE1, App2 = 0xE2, App13 = 0xED, Com = 0xFE, Dqt = 0xDB;

std::vector<uint8_t> ExifSample() {
    // The first argument picks the byte order: false here gives a little-endian block, while the
    // test further down that passes true expects BigEndian to be set.
    TiffBlock tiff(false, 8);
    tiff.Directory(8, {{TagExifImageWidth, TypeLong, 1, 4000}, {TagExifImageLength, TypeLong, 1, 3000}});
    // The width 4000 is what ExifInfo()->PixelWidth() must report whenever this section is the one
    // recorded.
    return ExifPayload(tiff.Bytes());
}

const JpegSection Exif{App1, ExifSample()};
// A second APP1 whose payload is not EXIF; the cases expect the scan to record it if it is the
// first APP1, with PixelWidth() then 0.
const JpegSection Xmp = TextSection(App1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42));
const JpegSection Jfif = TextSection(App0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const JpegSection Table = TextSection(Dqt, std::string(65, '\x10'));
// An APP2 section that the scan never records; it only takes up a place among the sections.
const JpegSection Icc = TextSection(App2, "ICC_PROFILE");
// Two APP13 sections that differ in payload, so the cases can tell that the first one is kept.
const JpegSection Iptc1 = TextSection(App13, "Photoshop 3.0 first");
const JpegSection Iptc2 = TextSection(App13, "Photoshop 3.0 second");
// Two comments that differ, so the cases can tell that the second one replaces the first.
const JpegSection Comment1 = TextSection(Com, "Hello");
const JpegSection Comment2 = TextSection(Com, "World");

// Feeds the bytes to ScanJpegSections through an in-memory stream and returns the object so that
// the caller can query what was recorded.
std::unique_ptr<TimgData> Scan(const std::vector<uint8_t>& file) {
    auto data = std::make_unique<TimgData>(255);
    std::istringstream in(std::string(file.begin(), file.end()));
    data->ScanJpegSections(in);
    return data;
}

// A missing section gives an empty vector, so an unrecorded section compares equal to the empty
// expectation.
std::vector<uint8_t> DataOf(const tSection* section) {
    return section ? section->Data : std::vector<uint8_t>();
}
// Gives the bytes that follow the two marker bytes in the file, which is also what the scan stores
// as a section's Data; the offsets in the rewrite tests add 2 for the marker to this size.
std::vector<uint8_t> DataOf(const JpegSection& section) {
    return SectionData(section.Payload);
}

struct ScanCase {
    const char* Name;
    std::vector<uint8_t> File;
    // Pointers matter here: comparing against &Exif decides whether a width of 4000 or 0 is
    // expected.
    const JpegSection* Exif;  // the sections expected to be recorded, or null
    const JpegSection* Iptc;
    const JpegSection* Comment;
};
// Lets gtest print a failing case by its name instead of dumping the whole file vector.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.Name;
}

// Takes the first vector by value so that callers can pass a braced byte list or a temporary and
// get the joined copy back.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<JpegSection> Repeat(const JpegSection& section, int times) {
    return std::vector<JpegSection>(times, section);
}

std::vector<JpegSection> Join(std::initializer_list<std::vector<JpegSection>> parts) {
    std::vector<JpegSection> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The positions in these cases fix the limits. An APP1 as fifth section is recorded after a
// comment but not after an APP2, and it is never recorded as the sixth. A comment as twentieth
// section is recorded, but not as twenty-first.
std::vector<ScanCase> ScanCases() {
    const auto file = [](std::vector<JpegSection> sections) { return JpegWithSections(sections); };
    // The hand-concatenated files check the byte-level rules. Extra 0xFF fill bytes before a
    // marker are passed over, and SOS (0xDA) or EOI (0xD9) ends the scan. So does a length field
    // of 1 or a length that runs past the end, such as 0x0100 with only four bytes left. A file
    // without SOI yields nothing.
    std::vector<ScanCase> cases = {
        {"JfifThenExif", file({Jfif, Exif, Table}), &Exif, nullptr, nullptr},
        {"XmpBeforeExifTakesItsPlace", file({Jfif, Xmp, Exif, Table}), &Xmp, nullptr, nullptr},
        {"App1AsSixthSection", file({Jfif, Table, Table, Table, Table, Exif}), nullptr, nullptr, nullptr},
        {"App1AsSixthAfterAComment", file({Jfif, Comment1, Table, Table, Table, Exif}), nullptr, nullptr,
         &Comment1},
        {"App1FifthAfterAComment", file({Jfif, Comment1, Table, Table, Exif}), &Exif, nullptr, &Comment1},
        {"App1FifthWithNothingBefore", file({Jfif, Icc, Table, Table, Exif}), nullptr, nullptr, nullptr},
        {"TwoCommentsKeepTheSecond", file({Exif, Comment1, Comment2}), &Exif, nullptr, &Comment2},
        {"TwoIptcKeepTheFirst", file({Exif, Iptc1, Iptc2}), &Exif, &Iptc1, nullptr},
        {"AllThreeInAnyOrder", file({Comment1, Iptc1, Exif, Icc}), &Exif, &Iptc1, &Comment1},
        {"IptcAndCommentWithoutApp1", file({Jfif, Iptc1, Comment1}), nullptr, &Iptc1, &Comment1},
        // Dropped APP1s give their slot to the next section, so they do not count towards five.
        {"DroppedApp1sTakeNoSlot", file(Join({{Jfif, Exif}, Repeat(Xmp, 17), {Table, Table, Comment1}})),
         &Exif, nullptr, &Comment1},
        {"CommentAsTwentiethSection", file(Join({{Exif}, Repeat(Table, 18), {Comment1}})), &Exif, nullptr,
         &Comment1},
        {"CommentAsTwentyFirstSection", file(Join({{Exif}, Repeat(Table, 19), {Comment1}})), &Exif, nullptr,
         nullptr},
        {"FillBytesBeforeMarkers",
         Concat({0xFF, 0xD8, 0xFF, 0xFF, 0xFF},
                Concat(Concat({0xE1}, DataOf(Exif)), Concat({0xFF, 0xFF, 0xFE}, DataOf(Comment1)))),
         &Exif, nullptr, &Comment1},
        {"StopsAtStartOfScan",
         Concat(Concat(Concat({0xFF, 0xD8, 0xFF, 0xE1}, DataOf(Exif)), {0xFF, 0xDA, 0x00, 0x02}),
                Concat({0xFF, 0xFE}, DataOf(Comment1))),
         &Exif, nullptr, nullptr},
        {"StopsAtEndOfImage",
         Concat(Concat(Concat({0xFF, 0xD8, 0xFF, 0xE1}, DataOf(Exif)), {0xFF, 0xD9, 0x00, 0x02}),
                Concat({0xFF, 0xFE}, DataOf(Comment1))),
         &Exif, nullptr, nullptr},
        {"LengthBelowTwoEndsTheScan",
         Concat(Concat(Concat({0xFF, 0xD8, 0xFF, 0xE1}, DataOf(Exif)), {0xFF, 0xE2, 0x00, 0x01}),
                Concat({0xFF, 0xFE}, DataOf(Comment1))),
         &Exif, nullptr, nullptr},
        // A section cut short by the end of the file is not recorded; those before it stand.
        {"FileEndsInsideASection",
         Concat(Concat({0xFF, 0xD8, 0xFF, 0xE1}, DataOf(Exif)), {0xFF, 0xFE, 0x00, 0x40, 'c', 'u', 't'}),
         &Exif, nullptr, nullptr},
        {"FileEndsInsideTheExifSection",
         std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE1, 0x01, 0x00, 'E', 'x', 'i', 'f'}, nullptr, nullptr,
         nullptr},
        {"FileEndsAfterAMarker",
         Concat(Concat({0xFF, 0xD8, 0xFF, 0xFE}, DataOf(Comment1)), {0xFF, 0xE1, 0x00}), nullptr, nullptr,
         &Comment1},
        {"NoStartOfImage", Concat({0xFF, 0xD9}, DataOf(Exif)), nullptr, nullptr, nullptr},
        {"Empty", {}, nullptr, nullptr, nullptr},
    };
    return cases;
}

class SectionScan : public testing::TestWithParam<ScanCase> {};

TEST_P(SectionScan, RecordsTheCarriedSections) {
    const ScanCase& c = GetParam();
    auto data = Scan(c.File);
    // Each of the three slots is checked even when it is expected empty, so a section recorded by
    // mistake fails the case.
    EXPECT_EQ(DataOf(data->ExifSection()), c.Exif ? DataOf(*c.Exif) : std::vector<uint8_t>());
    EXPECT_EQ(DataOf(data->IptcSection()), c.Iptc ? DataOf(*c.Iptc) : std::vector<uint8_t>());
    EXPECT_EQ(DataOf(data->CommentSection()), c.Comment ? DataOf(*c.Comment) : std::vector<uint8_t>());
    if (c.Exif) {
        EXPECT_EQ(data->ExifSection()->Marker, App1);
        // The recorded Length must equal the number of stored data bytes.
        EXPECT_EQ(data->ExifSection()->Length, data->ExifSection()->Data.size());
        ASSERT_NE(data->ExifInfo(), nullptr);
        // The Xmp payload is still parsed as EXIF info, but it yields no width, hence 0.
        EXPECT_EQ(data->ExifInfo()->PixelWidth(), c.Exif == &Exif ? 4000 : 0);
    } else {
        EXPECT_EQ(data->ExifInfo(), nullptr);
    }
    // AnyMetadataFound must be true exactly when at least one of the three slots was expected to
    // be filled.
    EXPECT_EQ(data->AnyMetadataFound(), c.Exif || c.Iptc || c.Comment);
}

// Each instance is named after the case's Name, so every Name must be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(TimgData, SectionScan, testing::ValuesIn(ScanCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TimgData, MotorolaBlockSetsTheByteOrderOfBoth) {
    TiffBlock tiff(true, 8);
    tiff.Directory(8, {{TagExifImageWidth, TypeShort, 1, 10}});
    // The block is given as an EXIF payload, so both objects learn the byte order from the TIFF
    // header inside it.
    auto data = Scan(JpegWithSections({{App1, ExifPayload(tiff.Bytes())}}));
    EXPECT_TRUE(data->BigEndian);
    EXPECT_TRUE(data->ExifInfo()->BigEndian);
}

struct NameCase {
    const char* Name;
    std::string FileName;
    // The expected result of both ReadMetadata and ExifPresent for this file name.
    bool Read;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReadByName : public testing::TestWithParam<NameCase> {};

// Only the extension decides whether a file is scanned, in any letter case.
TEST_P(ReadByName, ScansOnlyJpegExtensions) {
    const NameCase& c = GetParam();
    TempDir dir;
    const std::filesystem::path path = dir / c.FileName;
    // Needed for the case whose folder is named "h.jpg.d"; the name with no extension needs no
    // folder and is unaffected.
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, JpegWithSections({Jfif, Exif, Comment1}));
    TimgData data(255);
    // Utf8FromPath keeps the non-ASCII name intact through the UTF-8 string that ReadMetadata
    // takes.
    EXPECT_EQ(data.ReadMetadata(Utf8FromPath(path)), c.Read);
    EXPECT_EQ(data.ExifPresent(), c.Read);
}

INSTANTIATE_TEST_SUITE_P(
    TimgData, ReadByName,
    testing::Values(NameCase{"Jpg", "a.jpg", true}, NameCase{"JpgInCapitals", "B.JPG", true},
                    NameCase{"Jpeg", "c.jpeg", true}, NameCase{"JpeMixedCase", "d.Jpe", true},
                    NameCase{"NonAsciiName", "照片.JPEG", true}, NameCase{"Png", "e.png", false},
                    NameCase{"Bmp", "f.bmp", false}, NameCase{"Jfif", "g.jfif", false},
                    NameCase{"NoExtension", "jpg", false}, NameCase{"DotInFolderOnly", "h.jpg.d/i", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TimgData, ReadingAMissingFileFindsNothing) {
    TempDir dir;
    TimgData data(255);
    // A file that cannot be opened makes ReadMetadata return false rather than throw.
    EXPECT_FALSE(data.ReadMetadata(Utf8FromPath(dir / "missing.jpg")));
}

// A second reading starts from nothing: what the first found is gone.
TEST(TimgData, EachReadingStartsAfresh) {
    TempDir dir;
    WriteBytes(dir / "a.jpg", JpegWithSections({Exif, Iptc1, Comment1}));
    WriteBytes(dir / "b.jpg", JpegWithSections({Jfif, Table}));
    TimgData data(255);
    ASSERT_TRUE(data.ReadMetadata(Utf8FromPath(dir / "a.jpg")));
    // b.jpg has a JPEG extension yet holds only JFIF and DQT, so false here means no metadata was
    // found.
    EXPECT_FALSE(data.ReadMetadata(Utf8FromPath(dir / "b.jpg")));
    EXPECT_EQ(data.ExifSection(), nullptr);
    EXPECT_EQ(data.IptcSection(), nullptr);
    EXPECT_EQ(data.CommentSection(), nullptr);
    EXPECT_EQ(data.ExifInfo(), nullptr);
}

// A stand-in for the compressed file: SOI, the given header sections, then a DQT and the rest.
JpegImage Compressed(std::vector<JpegSection> headers) {
    // The DQT is appended so that the header skip always meets a section it must stop at.
    headers.push_back(Table);
    // 800 and 600 are the image size that the rewrite puts into the EXIF width and length when
    // asked to adjust it.
    return JpegImage{JpegWithSections(headers), 800, 600};
}

std::vector<uint8_t> After(const std::vector<uint8_t>& bytes, size_t skip) {
    // The caller must keep skip within the vector's size.
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
}

TEST(TimgData, RewritesWithExifIptcCommentThenTheImageAfterItsHeader) {
    auto data = Scan(JpegWithSections({Comment1, Iptc1, Jfif, Exif, Table}));
    const JpegImage image = Compressed({Jfif});
    // The input order is comment, IPTC, JFIF, EXIF, yet the output must put EXIF, then IPTC, then
    // the comment right after SOI.
    const std::vector<uint8_t> rewritten = data->RewrittenJpeg(image, true);

    TiffBlock updated(false, 8);
    updated.Directory(8, {{TagExifImageWidth, TypeLong, 1, 800}, {TagExifImageLength, TypeLong, 1, 600}});
    std::vector<uint8_t> expected{0xFF, 0xD8, 0xFF, App1};
    expected = Concat(expected, SectionData(ExifPayload(updated.Bytes())));
    expected = Concat(Concat(expected, {0xFF, App13}), DataOf(Iptc1));
    expected = Concat(Concat(expected, {0xFF, Com}), DataOf(Comment1));
    // Skips 2 bytes of SOI, 2 of the APP0 marker and the JFIF data, so the image's own header is
    // dropped and its DQT follows the metadata.
    expected = Concat(expected, After(image.Bytes, 2 + 2 + DataOf(Jfif).size()));
    EXPECT_EQ(rewritten, expected);
}

TEST(TimgData, RewriteWithoutAdjustingKeepsTheExifSection) {
    auto data = Scan(JpegWithSections({Exif}));
    // With false the EXIF is copied as scanned, keeping width 4000 instead of 800.
    const std::vector<uint8_t> rewritten = data->RewrittenJpeg(Compressed({Jfif}), false);
    const std::vector<uint8_t> exif = Concat({0xFF, 0xD8, 0xFF, App1}, DataOf(Exif));
    EXPECT_EQ(
        std::vector<uint8_t>(rewritten.begin(), rewritten.begin() + static_cast<std::ptrdiff_t>(exif.size())),
        exif);
}

struct SkipCase {
    const char* Name;
    std::vector<JpegSection> Headers;
    size_t Skipped;  // how many of the leading header sections give way
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.Name;
}

class HeaderSkip : public testing::TestWithParam<SkipCase> {};

// APP0, APP1, APP13 and COM are each tried once, in that order, at the current point only.
TEST_P(HeaderSkip, DropsTheLeadingRunInOrder) {
    const SkipCase& c = GetParam();
    auto data = Scan(JpegWithSections({Exif}));
    const JpegImage image = Compressed(c.Headers);
    // Starts past the 2-byte SOI; each skipped header then adds its 2 marker bytes plus its data.
    size_t skip = 2;
    for (size_t i = 0; i < c.Skipped; ++i) skip += 2 + DataOf(c.Headers[i]).size();
    const std::vector<uint8_t> rewritten = data->RewrittenJpeg(image, false);
    // The scan held only the EXIF section, so the rewrite begins with SOI, the APP1 marker and
    // that section's data.
    const size_t metadata = 2 + 2 + DataOf(Exif).size();
    ASSERT_GE(rewritten.size(), metadata);
    EXPECT_EQ(After(rewritten, metadata), After(image.Bytes, skip));
}

// For {Xmp, Jfif}, APP0 is tried first and fails, then the APP1 gives way, and the APP0 behind it
// stays because its turn has passed. For {Icc, Comment1} nothing is skipped, since APP2 is not
// among the four.
INSTANTIATE_TEST_SUITE_P(TimgData, HeaderSkip,
                         testing::Values(SkipCase{"Jfif", {Jfif}, 1}, SkipCase{"NoHeader", {}, 0},
                                         SkipCase{"AllFourInOrder", {Jfif, Xmp, Iptc1, Comment1}, 4},
                                         SkipCase{"App1ThenApp0KeepsTheApp0", {Xmp, Jfif}, 1},
                                         SkipCase{"CommentThenApp0KeepsTheApp0", {Comment1, Jfif}, 1},
                                         SkipCase{"SecondApp0Stays", {Jfif, Jfif}, 1},
                                         SkipCase{"App2Stops", {Icc, Comment1}, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Damaged compressed streams: the skip never reaches past the end.
TEST(TimgData, HeaderSkipStaysInsideAShortStream) {
    auto data = Scan(JpegWithSections({Exif}));
    const size_t metadata = 2 + 2 + DataOf(Exif).size();
    // The streams are SOI alone, an APP0 marker without a length, an APP0 claiming 0x4000 bytes
    // with one present, and a single byte.
    for (const std::vector<uint8_t>& stream : std::vector<std::vector<uint8_t>>{
             {0xFF, 0xD8}, {0xFF, 0xD8, 0xFF, 0xE0}, {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 0x01}, {0xFF}}) {
        const std::vector<uint8_t> rewritten = data->RewrittenJpeg(JpegImage{stream, 1, 1}, false);
        // Only the SOI, or the whole stream when it is shorter than 2 bytes, is dropped; a header
        // that runs past the end stays in the output.
        EXPECT_EQ(After(rewritten, metadata), After(stream, std::min<size_t>(2, stream.size())));
    }
}

TEST(TimgData, RewriteIntoAMissingFolderFailsAndWritesNothing) {
    TempDir dir;
    auto data = Scan(JpegWithSections({Exif}));
    EXPECT_THROW(
        data->RewriteJpegWithMetadata(Compressed({Jfif}), Utf8FromPath(dir / "none" / "out.jpg"), true),
        FileError);
    // After the throw the temporary folder must hold nothing, not even the missing subfolder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace velquo::test
