// The EXIF block reading and update, on hand-built sections in both byte orders.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExifBuilder.h"
#include "exif/ImgData.h"

namespace velquo::test {
namespace {

// A TimgData after scanning a JPEG whose only section is an APP1 with this payload.
std::unique_ptr<TimgData> ScanApp1(const std::vector<uint8_t>& payload) {
    auto data = std::make_unique<TimgData>(255);
    const std::vector<uint8_t> file = JpegWithSections({{0xE1, payload}});
    std::istringstream in(std::string(file.begin(), file.end()));
    data->ScanJpegSections(in);
    return data;
}

std::unique_ptr<TimgData> ScanTiff(const TiffBlock& tiff) {
    return ScanApp1(ExifPayload(tiff.Bytes()));
}

// IFD0 at 8 holding a Make string stored out of line and a pointer to the Exif directory at 100,
// which holds the width and height tags with the given type and values.
TiffBlock CameraBlock(bool bigEndian, uint16_t type, uint32_t width, uint32_t height) {
    TiffBlock tiff(bigEndian, 8);
    tiff.Directory(8, {{TagMake, TypeAscii, 6, 200}, {TagExifOffset, TypeLong, 1, 100}});
    tiff.Directory(100, {{TagExifImageWidth, type, 1, width}, {TagExifImageLength, type, 1, height}});
    tiff.Put(200, {'C', 'a', 'n', 'o', 'n', 0});
    tiff.PadTo(220);
    return tiff;
}

struct UpdateCase {
    const char* Name;
    bool BigEndian;
    uint16_t Type;
};
void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.Name;
}

class DimensionUpdate : public testing::TestWithParam<UpdateCase> {};

// Only the two value fields change, written in the block's order and by their type; the rest of
// the section, the unused half of a 16-bit field included, stays as it was.
TEST_P(DimensionUpdate, RewritesOnlyTheValueFields) {
    const UpdateCase& c = GetParam();
    auto data = ScanTiff(CameraBlock(c.BigEndian, c.Type, 4000, 3000));
    TImageInfo* info = data->ExifInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->PixelWidth(), 4000);
    EXPECT_EQ(info->PixelHeight(), 3000);
    EXPECT_EQ(info->WidthField(), DataIndex(100 + 2 + 8));
    EXPECT_EQ(info->HeightField(), DataIndex(100 + 2 + 12 + 8));

    info->SetPixelDimensions(600, 800);

    EXPECT_EQ(data->ExifSection()->Data,
              SectionData(ExifPayload(CameraBlock(c.BigEndian, c.Type, 800, 600).Bytes())));
    EXPECT_EQ(info->PixelWidth(), 4000) << "the update keeps the values read from the source";
}

INSTANTIATE_TEST_SUITE_P(TImageInfo, DimensionUpdate,
                         testing::Values(UpdateCase{"IntelLong", false, TypeLong},
                                         UpdateCase{"MotorolaShort", true, TypeShort},
                                         UpdateCase{"IntelShort", false, TypeShort},
                                         UpdateCase{"MotorolaLong", true, TypeLong},
                                         UpdateCase{"IntelSignedLong", false, TypeSLong},
                                         UpdateCase{"MotorolaSignedShort", true, TypeSShort}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TImageInfo, MotorolaShortFieldsHoldTheNewValuesInTheirFirstTwoBytes) {
    auto data = ScanTiff(CameraBlock(true, TypeShort, 4000, 3000));
    data->ExifInfo()->SetPixelDimensions(600, 800);
    const std::vector<uint8_t>& bytes = data->ExifSection()->Data;
    const size_t width = DataIndex(110), height = DataIndex(122);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + width, bytes.begin() + width + 4),
              (std::vector<uint8_t>{0x03, 0x20, FieldPadding, FieldPadding}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + height, bytes.begin() + height + 4),
              (std::vector<uint8_t>{0x02, 0x58, FieldPadding, FieldPadding}));
}

struct NoUpdateCase {
    const char* Name;
    std::vector<uint8_t> Payload;
    int32_t Width;  // as recorded by the walk
    int32_t Height;
};
void PrintTo(const NoUpdateCase& c, std::ostream* os) {
    *os << c.Name;
}

TiffBlock Ifd0Only(bool bigEndian, const std::vector<TiffEntry>& entries, uint32_t size = 120) {
    TiffBlock tiff(bigEndian, 8);
    tiff.Directory(8, entries);
    tiff.PadTo(size);
    return tiff;
}

std::vector<NoUpdateCase> NoUpdateCases() {
    std::vector<NoUpdateCase> cases;
    cases.push_back(
        {"SizeAlreadyRight", ExifPayload(CameraBlock(false, TypeLong, 800, 600).Bytes()), 800, 600});
    cases.push_back({"WidthWithoutHeight",
                     ExifPayload(Ifd0Only(true, {{TagExifImageWidth, TypeLong, 1, 4000}}).Bytes()), 4000, 0});
    cases.push_back({"WidthWithCountZero",
                     ExifPayload(Ifd0Only(false, {{TagExifImageWidth, TypeLong, 0, 4000},
                                                  {TagExifImageLength, TypeLong, 1, 3000}})
                                     .Bytes()),
                     0, 3000});
    cases.push_back({"HeightZero",
                     ExifPayload(Ifd0Only(true, {{TagExifImageWidth, TypeShort, 1, 4000},
                                                 {TagExifImageLength, TypeShort, 1, 0}})
                                     .Bytes()),
                     4000, 0});
    {
        // Two entries stored, but a count whose entries would run past the end of the section.
        TiffBlock tiff = Ifd0Only(
            false, {{TagExifImageWidth, TypeLong, 1, 4000}, {TagExifImageLength, TypeLong, 1, 3000}});
        tiff.Put16(8, 10);  // 8 + 2 + 120 > 120
        cases.push_back({"EntryCountPastSection", ExifPayload(tiff.Bytes()), 0, 0});
    }
    const TiffBlock good =
        Ifd0Only(false, {{TagExifImageWidth, TypeLong, 1, 4000}, {TagExifImageLength, TypeLong, 1, 3000}});
    cases.push_back({"ExifFollowedByNonZero", ExifPayload(good.Bytes(), std::string("Exif\x01\0", 6)), 0, 0});
    cases.push_back({"NotExifAtAll", ExifPayload(good.Bytes(), std::string("Exig\0\0", 6)), 0, 0});
    {
        std::vector<uint8_t> bytes = good.Bytes();
        bytes[0] = bytes[1] = 'X';
        cases.push_back({"UnknownByteOrder", ExifPayload(bytes), 0, 0});
    }
    {
        // The thumbnail directory chained after IFD0 is never walked.
        TiffBlock tiff(true, 8);
        tiff.Directory(8, {{TagMake, TypeAscii, 4, 0x41424300}}, 40);
        tiff.Directory(40, {{TagImageWidth, TypeShort, 1, 160}, {TagImageLength, TypeShort, 1, 120}});
        tiff.PadTo(80);
        cases.push_back({"ThumbnailDirectoryOnly", ExifPayload(tiff.Bytes()), 0, 0});
    }
    cases.push_back({"HeaderOnly", std::vector<uint8_t>{'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}, 0, 0});
    cases.push_back({"ShorterThanHeader", std::vector<uint8_t>{'E', 'x', 'i'}, 0, 0});
    return cases;
}

class NoUpdate : public testing::TestWithParam<NoUpdateCase> {};

TEST_P(NoUpdate, LeavesTheSectionAsRead) {
    const NoUpdateCase& c = GetParam();
    auto data = ScanApp1(c.Payload);
    ASSERT_TRUE(data->ExifPresent()) << "the section is carried even when it cannot be read";
    TImageInfo* info = data->ExifInfo();
    EXPECT_EQ(info->PixelWidth(), c.Width);
    EXPECT_EQ(info->PixelHeight(), c.Height);
    info->SetPixelDimensions(600, 800);
    EXPECT_EQ(data->ExifSection()->Data, SectionData(c.Payload));
}

INSTANTIATE_TEST_SUITE_P(TImageInfo, NoUpdate, testing::ValuesIn(NoUpdateCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TImageInfo, Ifd0OffsetZeroMeansOffsetEight) {
    TiffBlock tiff(false, 0);
    tiff.Directory(8, {{TagImageWidth, TypeLong, 1, 640}, {TagImageLength, TypeLong, 1, 480}});
    tiff.PadTo(64);
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), 640);
    EXPECT_EQ(data->ExifInfo()->PixelHeight(), 480);
    EXPECT_EQ(data->ExifInfo()->VisitedDirectories(), (std::set<uint32_t>{8}));
}

// IFD0: width 100, then a pointer to a directory that sets width 50 and points back to IFD0.
// Walking IFD0 a second time would bring back width 100 (or never end).
TEST(TImageInfo, WalksADirectoryOnlyOnceWhenAPointerLeadsBack) {
    TiffBlock tiff(true, 8);
    tiff.Directory(8, {{TagImageWidth, TypeShort, 1, 100},
                       {TagExifOffset, TypeLong, 1, 60},
                       {TagImageLength, TypeShort, 1, 70}});
    tiff.Directory(60, {{TagExifImageWidth, TypeShort, 1, 50}, {TagInteropOffset, TypeLong, 1, 8}});
    tiff.PadTo(100);
    auto data = ScanTiff(tiff);
    const TImageInfo* info = data->ExifInfo();
    EXPECT_EQ(info->PixelWidth(), 50);
    EXPECT_EQ(info->PixelHeight(), 70);
    EXPECT_EQ(info->VisitedDirectories(), (std::set<uint32_t>{8, 60}));
}

// The usual camera layout: IFD0 sorted by tag (0x0100, 0x0101 before 0x8769) and the Exif
// directory holding 0xA002/0xA003. The later pair wins and only it is updated.
TEST(TImageInfo, UpdatesOnlyTheExifDirectoryPairWhenIfd0HasOneToo) {
    const auto build = [](uint32_t width, uint32_t height) {
        TiffBlock tiff(true, 8);
        tiff.Directory(8, {{TagImageWidth, TypeShort, 1, 4134},
                           {TagImageLength, TypeShort, 1, 5906},
                           {TagExifOffset, TypeLong, 1, 60}});
        tiff.Directory(60,
                       {{TagExifImageWidth, TypeLong, 1, width}, {TagExifImageLength, TypeLong, 1, height}});
        tiff.PadTo(100);
        return tiff;
    };
    auto data = ScanTiff(build(322, 466));
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), 322);
    EXPECT_EQ(data->ExifInfo()->PixelHeight(), 466);
    data->ExifInfo()->SetPixelDimensions(233, 161);
    EXPECT_EQ(data->ExifSection()->Data, SectionData(ExifPayload(build(161, 233).Bytes())));
}

class PointerTag : public testing::TestWithParam<uint16_t> {};

TEST_P(PointerTag, LeadsIntoASubDirectory) {
    TiffBlock tiff(false, 8);
    tiff.Directory(8, {{GetParam(), TypeLong, 1, 40}});
    tiff.Directory(40, {{TagExifImageWidth, TypeShort, 1, 31}, {TagExifImageLength, TypeShort, 1, 17}});
    tiff.PadTo(80);
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), 31);
    EXPECT_EQ(data->ExifInfo()->PixelHeight(), 17);
}

INSTANTIATE_TEST_SUITE_P(TImageInfo, PointerTag,
                         testing::Values(TagExifOffset, TagInteropOffset, TagSubIfds, TagGpsInfo));

TEST(TImageInfo, SubIfdsFollowsOnlyItsFirstOffset) {
    TiffBlock tiff(true, 8);
    tiff.Directory(8, {{TagSubIfds, TypeLong, 2, 30}});
    tiff.Put32(30, 40);
    tiff.Put32(34, 70);
    tiff.Directory(40, {{TagExifImageWidth, TypeShort, 1, 31}, {TagExifImageLength, TypeShort, 1, 17}});
    tiff.Directory(70, {{TagExifImageWidth, TypeShort, 1, 99}, {TagExifImageLength, TypeShort, 1, 99}});
    tiff.PadTo(110);
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), 31);
    EXPECT_EQ(data->ExifInfo()->VisitedDirectories(), (std::set<uint32_t>{8, 40}));
}

// A pointer beyond the section and a sub-directory too long for it are passed over; the walk goes
// on with the next entries of the directory that held them.
TEST(TImageInfo, PassesOverBrokenSubDirectories) {
    TiffBlock tiff(false, 8);
    tiff.Directory(8, {{TagExifOffset, TypeLong, 1, 60000},
                       {TagGpsInfo, TypeLong, 1, 80},
                       {TagInteropOffset, TypeLong, 1, 0xFFFFFFF0},
                       {TagImageWidth, TypeLong, 1, 640},
                       {TagImageLength, TypeLong, 1, 480}});
    tiff.Put16(80, 500);  // 500 entries do not fit
    tiff.PadTo(120);
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), 640);
    EXPECT_EQ(data->ExifInfo()->PixelHeight(), 480);
    EXPECT_EQ(data->ExifInfo()->VisitedDirectories(), (std::set<uint32_t>{8, 60000, 80, 0xFFFFFFF0}));
}

// A pointer whose own four bytes lie outside the section (its value stored out of line at an
// offset past the end) is not followed.
TEST(TImageInfo, DoesNotFollowAPointerStoredOutsideTheSection) {
    TiffBlock tiff(true, 8);
    tiff.Directory(8, {{TagExifOffset, TypeLong, 2, 62}});
    tiff.PadTo(64);  // the eight value bytes would run from 62 to 70
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->VisitedDirectories(), (std::set<uint32_t>{8}));
}

// Thousands of nested directories, each pointing to the next, with the size at the bottom.
TEST(TImageInfo, WalksALongChainOfDirectoriesToTheEnd) {
    constexpr uint32_t depth = 3000, stride = 18;
    TiffBlock tiff(false, 8);
    for (uint32_t i = 0; i + 1 < depth; ++i)
        tiff.Directory(8 + i * stride, {{TagExifOffset, TypeLong, 1, 8 + (i + 1) * stride}});
    const uint32_t last = 8 + (depth - 1) * stride;
    tiff.Directory(last, {{TagExifImageWidth, TypeLong, 1, 1234}, {TagExifImageLength, TypeLong, 1, 567}});
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), 1234);
    EXPECT_EQ(data->ExifInfo()->PixelHeight(), 567);
    EXPECT_EQ(data->ExifInfo()->VisitedDirectories().size(), depth);
}

struct ValueCase {
    const char* Name;
    bool BigEndian;
    uint16_t Type;
    uint32_t Count;
    uint32_t Field;                  // the value field as a number in the block's order
    std::vector<uint8_t> OutOfLine;  // bytes placed at TIFF offset 60, where Field then points
    int32_t Expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.Name;
}

class WidthValue : public testing::TestWithParam<ValueCase> {};

TEST_P(WidthValue, IsReadByType) {
    const ValueCase& c = GetParam();
    TiffBlock tiff(c.BigEndian, 8);
    tiff.Directory(8, {{TagImageWidth, TypeShort, 1, 7}, {TagExifImageWidth, c.Type, c.Count, c.Field}});
    tiff.PadTo(60);
    tiff.Put(60, c.OutOfLine);
    auto data = ScanTiff(tiff);
    EXPECT_EQ(data->ExifInfo()->PixelWidth(), c.Expected);
}

std::vector<uint8_t> Be32(uint32_t a, uint32_t b) {
    return {uint8_t(a >> 24), uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a),
            uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b)};
}

INSTANTIATE_TEST_SUITE_P(
    TImageInfo, WidthValue,
    testing::Values(
        ValueCase{"Byte", true, TypeByte, 1, 0xC8000000, {}, 200},
        ValueCase{"SignedByteNotSignExtended", false, TypeSByte, 1, 0xFF, {}, 255},
        ValueCase{"SignedShortNotSignExtended", true, TypeSShort, 1, 0xFFFF, {}, 65535},
        ValueCase{"SignedLong", false, TypeSLong, 1, 0xFFFFFFFF, {}, -1},
        ValueCase{"TwoShortsAsOneNumber", true, TypeShort, 2, 2, {}, 0x0002EEEE},
        ValueCase{"TwoLongsMotorolaKeepsTheLowWord", true, TypeLong, 2, 60, Be32(5, 9), 9},
        ValueCase{"TwoLongsIntelKeepsTheFirst", false, TypeLong, 2, 60, {5, 0, 0, 0, 9, 0, 0, 0}, 5},
        ValueCase{"RationalHalfRoundsToEvenDown", true, TypeRational, 1, 60, Be32(1001, 2), 500},
        ValueCase{"RationalHalfRoundsToEvenUp", true, TypeRational, 1, 60, Be32(1003, 2), 502},
        ValueCase{"RationalRoundsToNearest", true, TypeRational, 1, 60, Be32(2000, 3), 667},
        ValueCase{"RationalZeroDivisor", true, TypeRational, 1, 60, Be32(7, 0), 0},
        ValueCase{"SignedRationalNegativeHalf", true, TypeSRational, 1, 60, Be32(uint32_t(-7), 2), -4},
        ValueCase{"RationalCutAtSectionEnd", true, TypeRational, 1, 60, {0, 0, 0, 9}, 0},
        ValueCase{"RationalMostNegativeOverMinusOneWraps", true, TypeSRational, 1, 60,
                  Be32(0x80000000, 0xFFFFFFFF), INT32_MIN},
        ValueCase{"OutOfLineBeyondSectionReadsNothing", true, TypeLong, 3, 5000, {}, 0},
        ValueCase{"Ascii", true, TypeAscii, 4, 0x31323300, {}, 0},
        ValueCase{"Undefined", true, TypeUndefined, 4, 0x01020304, {}, 0},
        ValueCase{"FloatHasNoValue", true, TypeFloat, 1, 0x447A0000, {}, 0},
        ValueCase{"DoubleHasNoValue", true, TypeDouble, 1, 60, Be32(0x408F4000, 0), 0},
        ValueCase{"UnknownTypeIsSkipped", true, 13, 1, 800, {}, 7},
        ValueCase{"CountZeroIsSkipped", true, TypeLong, 0, 800, {}, 7}),
    [](const auto& info) { return std::string(info.param.Name); });

struct WriteCase {
    const char* Name;
    uint16_t Type;
    uint32_t Count;
    bool Written;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.Name;
}

class WidthWrite : public testing::TestWithParam<WriteCase> {};

// Fields are written as 16 or 32 bits by their type; a field of another type, or one holding the
// offset of a value stored elsewhere, keeps its bytes (writing there would break the block).
TEST_P(WidthWrite, FollowsTheFieldType) {
    const WriteCase& c = GetParam();
    const auto build = [&](uint32_t width, uint32_t height) {
        TiffBlock tiff(false, 8);
        tiff.Directory(
            8, {{TagExifImageWidth, c.Type, c.Count, width}, {TagExifImageLength, TypeLong, 1, height}});
        tiff.Put(60, {1, 2, 3, 4, 5, 6});  // the three shorts, when stored out of line
        return tiff;
    };
    const uint32_t width = c.Count > 2 ? 60 : 90;  // the field holds the value or its offset
    auto data = ScanTiff(build(width, 3000));
    data->ExifInfo()->SetPixelDimensions(600, 45);
    const std::vector<uint8_t> expected =
        SectionData(ExifPayload(build(c.Written ? 45 : width, 600).Bytes()));
    EXPECT_EQ(data->ExifSection()->Data, expected);
}

INSTANTIATE_TEST_SUITE_P(TImageInfo, WidthWrite,
                         testing::Values(WriteCase{"Short", TypeShort, 1, true},
                                         WriteCase{"SignedShort", TypeSShort, 1, true},
                                         WriteCase{"Long", TypeLong, 1, true},
                                         WriteCase{"SignedLong", TypeSLong, 1, true},
                                         WriteCase{"Byte", TypeByte, 1, false},
                                         WriteCase{"ThreeShortsStoredElsewhere", TypeShort, 3, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velquo::test
