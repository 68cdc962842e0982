#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {
namespace {

TEST(UnpackText, EdgeCases) {
    struct Case {
        std::string packed;
        std::string plain;
    };
    const Case cases[] = {
        {"", ""},
        {" !#/", " !#/"},                       // every byte below "0" stands for itself
        {"5", ""},                              // one packed byte completes nothing
        {"0000", std::string(3, '\0')},         // values 0,0,0,0
        {"0000 ", std::string(3, '\0') + " "},  // a full group, then a plain byte
        {"oooo", "\xff\xff\xff"},               // the top of the alphabet
        {"AB", std::string(1, static_cast<char>(17 * 4 + 18 / 16))},
        {"AB-CD", std::string(1, static_cast<char>(17 * 4 + 1)) + "-" + static_cast<char>(19 * 4 + 1)},
        {"\x7f\x7f", std::string(1, static_cast<char>(((0x7f - 48) & 63) * 4 + ((0x7f - 48) & 63) / 16))},
    };
    for (const Case& c : cases) EXPECT_EQ(UnpackText(c.packed), c.plain) << "packed: " << c.packed;
}

TEST(UnpackText, GroupsCutShortGiveTheBytesCompleted) {
    // w,x,y,z -> (w*4 + x/16), ((x&15)*16 + y/4), ((y&3)*64 + z)
    const std::string packed = {char(48 + 20), char(48 + 37), char(48 + 50), char(48 + 9)};
    const std::string full = UnpackText(packed);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(full[0]), 20 * 4 + 37 / 16);
    EXPECT_EQ(static_cast<unsigned char>(full[1]), (37 & 15) * 16 + 50 / 4);
    EXPECT_EQ(static_cast<unsigned char>(full[2]), (50 & 3) * 64 + 9);
    EXPECT_EQ(UnpackText(packed.substr(0, 3)), full.substr(0, 2));
    EXPECT_EQ(UnpackText(packed.substr(0, 2)), full.substr(0, 1));
    EXPECT_EQ(UnpackText(packed.substr(0, 2) + "." + packed), full.substr(0, 1) + "." + full);
}

TEST(PackText, RoundTripsAnyBytes) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    for (size_t length = 0; length <= all.size(); length += 7) {
        const std::string packed = PackText(all.substr(0, length));
        for (unsigned char c : packed) EXPECT_TRUE(c >= '0' && c <= 'o');
        EXPECT_EQ(UnpackText(packed), all.substr(0, length));
    }
}

TEST(PackedTexts, UnpackToTheirWording) {
    EXPECT_EQ(UnpackText(packed::CompressSuffix), "_Velquo压缩");
    EXPECT_EQ(UnpackText(packed::SiteMarker), "velquo.example");
    EXPECT_EQ(UnpackText(packed::TitleText), "Velquo 图片批量压缩与水印");
    // Each link line carries the text its double-click rule and the list markers look for.
    EXPECT_NE(UnpackText(packed::LinkTexts[0]).find(UnpackText(packed::SiteMarker)), std::string::npos);
    EXPECT_NE(UnpackText(packed::LinkTexts[1]).find("Ondrel培训系统"), std::string::npos);
    EXPECT_NE(UnpackText(packed::SiteEntryText).find(UnpackText(packed::SiteMarker)), std::string::npos);
    for (auto url :
         {packed::LatestVersionUrl, packed::IpLookupUrl, packed::PinyinLookupUrl, packed::TrainingSiteUrl})
        EXPECT_EQ(UnpackText(url).rfind("https://", 0), 0u);
}

TEST(PackTool, PrintsWhatUnpacksToItsArgument) {
    const auto result = test::RunProgram({VELQUO_PACK_BINARY, "水印 ok"});
    ASSERT_EQ(result.ExitCode, 0);
    ASSERT_FALSE(result.Output.empty());
    // One line; on Windows the tool's text-mode output ends it with "\r\n".
    const std::string packed = result.Output.substr(0, result.Output.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(UnpackText(packed), "水印 ok");
}

}  // namespace
}  // namespace velquo
