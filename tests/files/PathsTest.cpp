// Paths as UTF-8 text and back: names in any script reach the file, and text that is no UTF-8 (a
// list line cut inside a character) names no file instead of throwing.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "files/Paths.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

TEST(Paths, NamesInAnyScriptReachTheFileAndComeBackAsTheyWent) {
    test::TempDir dir;
    for (const std::string name : {"压缩 (2).jpg", "Été été.png", "a\xE2\x80\x8B b.bmp", "𝒳.tif"}) {
        const fs::path path = dir / PathFromUtf8(name);
        test::WriteBytes(path, {'x'});
        EXPECT_EQ(Utf8FromPath(path.filename()), name);
        std::vector<std::string> listed;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            listed.push_back(Utf8FromPath(entry.path().filename()));
        EXPECT_EQ(listed, std::vector<std::string>{name});
        EXPECT_EQ(test::ReadBytes(PathFromUtf8(Utf8FromPath(dir.Path()) + PathSeparator + name)),
                  std::vector<uint8_t>{'x'});
        fs::remove(path);
    }
}

TEST(Paths, TextThatIsNoUtf8NamesNoFileAndDoesNotThrow) {
    test::TempDir dir;
    test::WriteBytes(dir / PathFromUtf8("使用方法"), {'x'});
    // "使用方法" without its first byte, as a list line's path can be, and stray bytes.
    const std::string cut = std::string("使用方法").substr(1);
    for (const std::string& text : std::vector<std::string>{cut, "\xFF\xFE", "a\xE4\xBD"}) {
        fs::path path;
        ASSERT_NO_THROW(path = dir / PathFromUtf8(text)) << text;
        std::error_code error;
        EXPECT_FALSE(fs::exists(path, error)) << text;
        EXPECT_NO_THROW(Utf8FromPath(path)) << text;
    }
}

}  // namespace
}  // namespace velquo
