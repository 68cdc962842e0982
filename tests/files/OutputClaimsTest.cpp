// One batch's output names: numbered when claimed before in the batch or naming one of its
// sources, sources told by file identity, old outputs that are no source left to be replaced.

#include <gtest/gtest.h>

#include <filesystem>

#include "files/OutputClaims.h"
#include "files/Paths.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

TEST(NumberedPath, GoesBeforeTheExtensionOfTheFileName) {
    const struct {
        std::string path, numbered;
    } cases[] = {
        {"/out/a_Velquo压缩.jpg", "/out/a_Velquo压缩 (2).jpg"},
        {"/out/photo.final_Velquo水印.JPEG", "/out/photo.final_Velquo水印 (2).JPEG"},
        {"/out/scan_Velquo水印", "/out/scan_Velquo水印 (2)"},
        {"/a.b/scan", "/a.b/scan (2)"},
        {"/out/.hidden", "/out/.hidden (2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberedPath(c.path, 2), c.numbered) << c.path;
    EXPECT_EQ(NumberedPath("/out/a.jpg", 13), "/out/a (13).jpg");
}

TEST(OutputClaims, ALaterClaimOfTheSameNameIsNumbered) {
    test::TempDir dir;
    const std::string out = Utf8FromPath(dir / "a_x.jpg");
    OutputClaims claims({});
    EXPECT_EQ(claims.Claim(out), out);
    EXPECT_EQ(claims.Claim(out), Utf8FromPath(dir / "a_x (2).jpg"));
    EXPECT_EQ(claims.Claim(out), Utf8FromPath(dir / "a_x (3).jpg"));
    // Another spelling of a claimed place is the same claim.
    EXPECT_EQ(claims.Claim(Utf8FromPath(dir / "." / "a_x.jpg")), Utf8FromPath(dir / "." / "a_x (4).jpg"));
}

TEST(OutputClaims, SourcesAreNeverAnOutputWhateverTheirSpelling) {
    test::TempDir dir;
    fs::create_directory(dir / "in");
    test::WriteBytes(dir / "in" / "a.jpg", {1, 2, 3});
    test::WriteBytes(dir / "in" / "b.jpg", {4, 5, 6});
    test::WriteBytes(dir / "in" / "old.jpg", {7, 8, 9});  // same size, but no source
    fs::create_hard_link(dir / "in" / "b.jpg", dir / "in" / "b-link.jpg");
    fs::create_directory_symlink(dir / "in", dir / "via");

    OutputClaims claims({Utf8FromPath(dir / "via" / ".." / "in" / "a.jpg"),
                         Utf8FromPath(dir / "in" / "b.jpg"), Utf8FromPath(dir / "in" / "gone.jpg")});
    const struct {
        std::string wanted, claimed;
    } cases[] = {
        {Utf8FromPath(dir / "in" / "a.jpg"), Utf8FromPath(dir / "in" / "a (2).jpg")},
        // through the link: a (2).jpg there is the claim just made
        {Utf8FromPath(dir / "via" / "a.jpg"), Utf8FromPath(dir / "via" / "a (3).jpg")},
        {Utf8FromPath(dir / "in" / "b-link.jpg"), Utf8FromPath(dir / "in" / "b-link (2).jpg")},  // hard link
        {Utf8FromPath(dir / "in" / "old.jpg"), Utf8FromPath(dir / "in" / "old.jpg")},  // replaced, as before
        {Utf8FromPath(dir / "in" / "gone.jpg"), Utf8FromPath(dir / "in" / "gone.jpg")},
    };
    for (const auto& c : cases) EXPECT_EQ(claims.Claim(c.wanted), c.claimed) << c.wanted;
}

}  // namespace
}  // namespace velquo
