// The output folder: made one level deep (the window) or every level (the command line), and
// what is said when it cannot be made.

#include <gtest/gtest.h>

#include <fstream>

#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A name holding a character the system does not allow: the command line's words say which, the
// window's say it in Chinese. Where the system allows them, the folder is made.
TEST(CreateOutputFolder, ANameTheSystemCannotHoldIsSaidInBothFrontEndsWords) {
    test::TempDir dir;
    for (const char c : std::string("<>:\"|?*")) {
        SCOPED_TRACE(std::string(1, c));
        const std::string folder = Utf8FromPath(dir.Path()) + PathSeparator + "out" + c + "x";
        if (!ForbiddenInNames(c)) {
            CreateOutputFolder(folder);
            EXPECT_TRUE(fs::is_directory(PathFromUtf8(folder)));
            continue;
        }
        try {
            CreateOutputFolder(folder);
            ADD_FAILURE() << "made";
        } catch (const FolderError& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("cannot create the folder: its name holds ") + c +
                          ", which Windows does not allow in names (< > : \" | ? *)");
            EXPECT_EQ(error.WindowWords(), "无法创建保存文件夹“" + folder +
                                               "”：名称中含有 Windows 不允许使用的字符（< > : \" | ? *）。");
        }
    }
}

// One level, the window's rule: a parent that is missing, or a file where a folder should be, is
// the error it has always been, told in the window's words as well. Every level, the command
// line's rule: the missing levels are made, or the one that cannot be is named.
TEST(CreateOutputFolder, OneLevelOrEveryMissingOne) {
    test::TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    const std::string top = Utf8FromPath(dir.Path());
    const auto under = [&](std::initializer_list<std::string> levels) {
        std::string path = top;
        for (const std::string& level : levels) path += PathSeparator + level;
        return path;
    };
    struct Case {
        std::string Folder;
        FolderLevels Levels;
        std::string What;         // empty: made
        std::string WindowWords;  // the window's, where they differ
    };
    const std::vector<Case> cases = {
        {under({"one"}), FolderLevels::One, "", ""},
        {under({"no", "out"}), FolderLevels::One, "Invalid filename",
         "无法创建保存文件夹“" + under({"no", "out"}) + "”：上一级文件夹“" + under({"no"}) +
             "”不存在，请手动创建文件夹。"},
        {under({"no", "deeper", "out"}) + PathSeparator, FolderLevels::One, "Invalid filename",
         "无法创建保存文件夹“" + under({"no", "deeper", "out"}) + PathSeparator + "”：上一级文件夹“" +
             under({"no", "deeper"}) + "”不存在，请手动创建文件夹。"},
        {under({"file", "out"}), FolderLevels::One, "Invalid filename",
         "无法创建保存文件夹“" + under({"file", "out"}) + "”：“" + under({"file"}) +
             "”是一个文件，不是文件夹。"},
        {under({"a", "b", "c"}), FolderLevels::Every, "", ""},
        {under({"a", "b", "d"}) + PathSeparator, FolderLevels::Every, "", ""},
        {under({"file", "c", "d"}), FolderLevels::Every,
         "cannot create the folder " + under({"file"}) + ": a file of that name is there", ""},
        {under({"file"}), FolderLevels::Every,
         "cannot create the folder " + under({"file"}) + ": a file of that name is there", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Folder);
        try {
            CreateOutputFolder(c.Folder, c.Levels);
            EXPECT_EQ(c.What, "") << "made";
            EXPECT_TRUE(fs::is_directory(PathFromUtf8(c.Folder)));
        } catch (const FolderError& error) {
            EXPECT_EQ(error.what(), c.What);
            EXPECT_EQ(error.WindowWords(), c.WindowWords);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_TRUE(fs::is_regular_file(dir / "file"));
}

}  // namespace
}  // namespace velquo
