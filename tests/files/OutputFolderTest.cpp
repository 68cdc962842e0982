// The output folder: made one level deep, and what is said when it cannot be made.

#include <gtest/gtest.h>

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
    // A parent that is missing stays the error it has always been.
    try {
        CreateOutputFolder(Utf8FromPath(dir / "no" / "out"));
        ADD_FAILURE() << "made";
    } catch (const FolderError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
        EXPECT_EQ(error.WindowWords(), "");
    }
}

}  // namespace
}  // namespace velquo
