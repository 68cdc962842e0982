// One batch's output names: numbered when claimed before in the batch or naming one of its
// sources, names compared without letter case, sources told by file identity, old outputs that are
// no source left to be replaced; planned in list order with a file listed twice as one picture.

#include <gtest/gtest.h>

#include <filesystem>

#include "files/OutputClaims.h"
#include "files/OutputPlan.h"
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
    OutputClaims claims;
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
    std::error_code noLinks;
    fs::create_directory_symlink(dir / "in", dir / "via", noLinks);
    // Windows gives symbolic links only to administrators and to developer mode.
    if (noLinks) GTEST_SKIP() << "this system gives the test no symbolic link: " << noLinks.message();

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

// On vfat, exFAT, NTFS or CIFS a name that differs only in letter case is the same file, so it is
// the same claim on every disk: the second is numbered.
TEST(OutputClaims, NamesEqualButForLetterCaseAreOneClaim) {
    test::TempDir dir;
    const auto at = [&](const char* name) { return Utf8FromPath(dir / PathFromUtf8(name)); };
    const struct {
        std::vector<std::string> wanted;
        std::vector<std::string> claimed;
    } cases[] = {
        {{"X.jpg", "x.jpg", "X.JPG"}, {"X.jpg", "x (2).jpg", "X (3).JPG"}},
        {{"été.jpg", "ÉTÉ.jpg"}, {"été.jpg", "ÉTÉ (2).jpg"}},
        {{"σοφία.jpg", "ΣΟΦΊΑ.jpg", "σοφίας.jpg", "ΣΟΦΊΑΣ.jpg"},
         {"σοφία.jpg", "ΣΟΦΊΑ (2).jpg", "σοφίας.jpg", "ΣΟΦΊΑΣ (2).jpg"}},
        {{"STRAẞE.jpg", "straße.jpg", "STRASSE.jpg"}, {"STRAẞE.jpg", "straße (2).jpg", "STRASSE.jpg"}},
        {{"\u212A.jpg", "k.jpg"}, {"\u212A.jpg", "k (2).jpg"}},  // the Kelvin sign
        {{"图片.jpg", "图片.JPG"}, {"图片.jpg", "图片 (2).JPG"}},
    };
    for (const auto& c : cases) {
        OutputClaims claims;
        for (size_t i = 0; i < c.wanted.size(); ++i)
            EXPECT_EQ(claims.Claim(at(c.wanted[i].c_str())), at(c.claimed[i].c_str())) << c.wanted[i];
    }
}

// A source keeps its name against an output that differs from it only in letter case, even on a
// disk that heeds case, so that the names are the same on every disk.
TEST(OutputClaims, ASourceKeepsItsNameInEveryLetterCase) {
    test::TempDir dir;
    test::WriteBytes(dir / "X_out.jpg", {1});
    OutputClaims claims({Utf8FromPath(dir / "X_out.jpg")});
    EXPECT_EQ(claims.Claim(Utf8FromPath(dir / "x_out.jpg")), Utf8FromPath(dir / "x_out (2).jpg"));
}

std::optional<std::string> In(const fs::path& folder, const std::string& name) {
    return Utf8FromPath(folder / PathFromUtf8(name));
}

// Names are claimed from the top of the list, so the first listed keeps the plain name; the
// numbers do not depend on anything but the list and the files there.
TEST(OutputPlan, NamesFollowTheList) {
    test::TempDir dir;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    for (const char* folder : {"a", "b", "c"}) {
        fs::create_directories(dir / folder);
        test::WriteBytes(dir / folder / "x.jpg", {static_cast<uint8_t>(folder[0])});
    }
    const std::vector<std::string> sources = {Utf8FromPath(dir / "c" / "x.jpg"),
                                              Utf8FromPath(dir / "a" / "x.jpg"),
                                              Utf8FromPath(dir / "b" / "x.jpg")};
    const auto wanted = [&](size_t) { return In(out, "x_o.jpg"); };
    const OutputPlan plan(sources, wanted);
    EXPECT_EQ(plan.OutputOf(0), In(out, "x_o.jpg"));
    EXPECT_EQ(plan.OutputOf(1), In(out, "x_o (2).jpg"));
    EXPECT_EQ(plan.OutputOf(2), In(out, "x_o (3).jpg"));
    // Outputs of an earlier run in the folder change nothing.
    for (const char* name : {"x_o.jpg", "x_o (2).jpg"}) test::WriteBytes(out / name, {9});
    const OutputPlan again(sources, wanted);
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(again.OutputOf(i), plan.OutputOf(i)) << i;
}

// Every source keeps its name, wherever it stands in the list and whether or not it makes a
// picture of its own; a listing that makes none claims no name.
TEST(OutputPlan, EverySourceKeepsItsName) {
    test::TempDir dir;
    test::WriteBytes(dir / "x_o.jpg", {1});
    test::WriteBytes(dir / "x_o (2).jpg", {2});
    test::WriteBytes(dir / "x.jpg", {3});
    const std::vector<std::string> sources = {Utf8FromPath(dir / "x.jpg"), Utf8FromPath(dir / "help line"),
                                              Utf8FromPath(dir / "x_o.jpg"),
                                              Utf8FromPath(dir / "x_o (2).jpg")};
    const std::optional<std::string> wanted[] = {In(dir.Path(), "x_o.jpg"), std::nullopt,
                                                 In(dir.Path(), "x_o_o.jpg"),
                                                 In(dir.Path(), "x_o (2)_o.jpg")};
    const OutputPlan plan(sources, [&](size_t i) { return wanted[i]; });
    EXPECT_EQ(plan.OutputOf(0), In(dir.Path(), "x_o (3).jpg"));
    EXPECT_EQ(plan.OutputOf(1), std::nullopt);
    EXPECT_EQ(plan.OutputOf(2), wanted[2]);
    EXPECT_EQ(plan.OutputOf(3), wanted[3]);
}

// A file met again, under any spelling, is the picture met first: it shares that listing's output
// and claims none of its own.
TEST(OutputPlan, AFileListedAgainIsOnePicture) {
    test::TempDir dir;
    fs::create_directories(dir / "in" / "sub");
    test::WriteBytes(dir / "in" / "a.jpg", {1});
    test::WriteBytes(dir / "in" / "b.jpg", {2});
    fs::create_hard_link(dir / "in" / "b.jpg", dir / "in" / "b-link.jpg");
    std::error_code noLinks;
    fs::create_directory_symlink(dir / "in", dir / "via", noLinks);
    // Windows gives symbolic links only to administrators and to developer mode.
    if (noLinks) GTEST_SKIP() << "this system gives the test no symbolic link: " << noLinks.message();
    const std::string a = Utf8FromPath(dir / "in" / "a.jpg");
    const struct {
        std::string what;
        std::vector<std::string> sources;
        std::vector<size_t> first;
    } cases[] = {
        {"twice alike", {a, Utf8FromPath(dir / "in" / "b.jpg"), a}, {0, 1, 0}},
        {"another spelling", {a, Utf8FromPath(dir / "in" / "sub" / ".." / "." / "a.jpg")}, {0, 0}},
        {"through a link", {Utf8FromPath(dir / "via" / "a.jpg"), a}, {0, 0}},
        {"a hard link",
         {Utf8FromPath(dir / "in" / "b.jpg"), Utf8FromPath(dir / "in" / "b-link.jpg")},
         {0, 0}},
        {"a missing file twice",
         {Utf8FromPath(dir / "gone.jpg"), a, Utf8FromPath(dir / "." / "gone.jpg")},
         {0, 1, 0}},
        {"not the same file", {a, Utf8FromPath(dir / "in" / "A.jpg")}, {0, 1}},
    };
    for (const auto& c : cases) {
        const OutputPlan plan(c.sources, [&](size_t i) -> std::optional<std::string> {
            return Utf8FromPath(dir / "out" / ("o" + std::to_string(i) + ".jpg"));
        });
        for (size_t i = 0; i < c.sources.size(); ++i) {
            EXPECT_EQ(plan.FirstListing(i), c.first[i]) << c.what << ", listing " << i;
            EXPECT_EQ(plan.OutputOf(i), In(dir / "out", "o" + std::to_string(c.first[i]) + ".jpg")) << c.what;
        }
    }
}

}  // namespace
}  // namespace velquo
