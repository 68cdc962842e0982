#include <gtest/gtest.h>

#include "compress/OutputName.h"

namespace velquo {
namespace {

TEST(CompressOutputPath, NamesFromTheSource) {
    const std::string suffix = "_Velquo压缩";
    struct Case {
        const char* source;
        std::string expected;
    };
    const Case cases[] = {
        {"/in/photo.jpg", "/out/photo" + suffix + ".jpg"},
        {"/in/scan.PNG", "/out/scan" + suffix + ".jpg"},
        {"/in/old.bmp", "/out/old" + suffix + ".jpg"},
        {"/in/Trip.JPEG", "/out/Trip" + suffix + ".JPEG"},
        {"/in/a.jpeg.png", "/out/a.jpe" + suffix + ".png"},      // ".jpeg" anywhere, 5 characters off the end
        {"/in/x.jpeg.d/pic.jpg", "/out/pic" + suffix + ".jpg"},  // only the file name counts
        {"/in/abc", "/out/" + suffix + ".jpg"},                  // too short: empty base
        {"/in/图片一.jpg", "/out/图片一" + suffix + ".jpg"},
        {"/in/长城风景", "/out/" + suffix + ".jpg"},  // four characters, never half of one
        {"/in/风景照片图", "/out/风" + suffix + ".jpg"},
        {"relative.jpg", "/out/relative" + suffix + ".jpg"},
        // The newer formats lose their whole extension, five characters or four.
        {"/in/IMG_0001.HEIC", "/out/IMG_0001" + suffix + ".jpg"},
        {"/in/a.heif", "/out/a" + suffix + ".jpg"},
        {"/in/b.avif", "/out/b" + suffix + ".jpg"},
        {"/in/c.WebP", "/out/c" + suffix + ".jpg"},
        {"/in/d.tiff", "/out/d" + suffix + ".jpg"},
        {"/in/e.tif", "/out/e" + suffix + ".jpg"},
        {"/in/f.jpeg.heic", "/out/f.jpeg" + suffix + ".jpg"},
        {"/in/g.heic.jpeg", "/out/g.heic" + suffix + ".jpeg"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompressOutputPath(c.source, "/out/"), c.expected) << c.source;
}

TEST(FileNameOf, TakesWhatFollowsTheLastSeparator) {
    EXPECT_EQ(FileNameOf("/a/b/c.jpg"), "c.jpg");
    EXPECT_EQ(FileNameOf("c.jpg"), "c.jpg");
    EXPECT_EQ(FileNameOf("/a/b/"), "");
}

}  // namespace
}  // namespace velquo
