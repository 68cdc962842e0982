// The catalog over a system's list of font files (Windows' registry Fonts keys), looked up through
// the index of what each file holds; fed here with Debian's font files, so that it runs on Linux.

#include <gtest/gtest.h>

#include "files/Paths.h"
#include "glyphs/FontFace.h"
#include "glyphs/FontIndex.h"
#include "glyphs/ListedFontCatalog.h"
#include "support/TestFonts.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

bool Holds(const FontFile& file, char32_t c) {
    const FreeTypeLibrary library;
    return FontFace(library, file).HasCharacter(c);
}

RegisteredFont Entry(std::vector<std::string> families, std::string path) {
    return RegisteredFont{std::move(families), std::move(path), true};
}

// The index's coverage is FreeType's own: every code point of the Basic Multilingual Plane and a
// stretch of the supplementary ones, for each face of a Latin and a Chinese font.
TEST(FontIndex, HoldsWhatFreeTypeMaps) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    FontIndex index;
    const FreeTypeLibrary library;
    for (const std::string& path : {latin, chinese}) {
        const auto faces = index.FacesOf(path);
        ASSERT_EQ(static_cast<int>(faces->size()), FontFace(library, FontFile{path, 0}).FaceCount()) << path;
        for (const IndexedFace& indexed : *faces) {
            SCOPED_TRACE(path + " face " + std::to_string(indexed.Index));
            const FontFace face(library, FontFile{path, indexed.Index});
            EXPECT_EQ(indexed.Names, face.Names());
            int held = 0, differ = 0;
            for (char32_t c = 0; c < 0x20000; ++c) {
                held += indexed.Holds(c);
                differ += indexed.Holds(c) != face.HasCharacter(c);
            }
            EXPECT_EQ(differ, 0);
            EXPECT_GT(held, 1000);
            EXPECT_FALSE(indexed.Holds(U'\U0010FFFD'));
        }
    }
}

// A file that is gone or is no font has no faces; each file is read once however often it is asked for.
TEST(FontIndex, ReadsEachFileOnce) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    test::TempDir dir;
    test::WriteBytes(dir / "not-a-font.ttf", {'h', 'e', 'l', 'l', 'o'});
    FontIndex index;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(index.FacesOf(latin)->size(), 1u);
        EXPECT_TRUE(index.FacesOf(Utf8FromPath(dir / "not-a-font.ttf"))->empty());
        EXPECT_TRUE(index.FacesOf(Utf8FromPath(dir / "gone.ttf"))->empty());
    }
    EXPECT_EQ(index.FilesRead(), 3);
}

class ListedFontCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto latinFound = test::LatinFontFile(), chineseFound = test::ChineseFontFile();
        if (!latinFound || !chineseFound) GTEST_SKIP() << "needs fonts-dejavu-core and fonts-wqy-zenhei";
        latin = *latinFound, chinese = *chineseFound;
        // As Windows lists them: a family by its entry's name, some entries naming two, one whose
        // file is gone, one that is no font.
        test::WriteBytes(dir / "not-a-font.ttf", {'h', 'e', 'l', 'l', 'o'});
        fonts = {Entry({"Velquo Gone"}, Utf8FromPath(dir / "gone.ttf")), Entry({"DejaVu Sans"}, latin),
                 Entry({"Velquo Broken"}, Utf8FromPath(dir / "not-a-font.ttf")),
                 Entry({"WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono"}, chinese),
                 Entry({"Velquo Entry Name Only"}, chinese)};
    }

    ListedFontCatalog Catalog(std::vector<std::string> preferred = {}) {
        return ListedFontCatalog(fonts, std::move(preferred), {"Microsoft YaHei", "SimSun"}, index);
    }

    test::TempDir dir;
    std::string latin, chinese;
    std::vector<RegisteredFont> fonts;
    FontIndex index;
};

TEST_F(ListedFontCatalogTest, FindsAFaceByAnyNameItOrItsEntryBears) {
    ListedFontCatalog catalog = Catalog();
    struct Case {
        const char* Family;
        std::optional<FontFile> Expected;
    };
    const Case cases[] = {
        {"DejaVu Sans", FontFile{latin, 0}},
        {"dejavusans", FontFile{latin, 0}},
        {"WenQuanYi Zen Hei", FontFile{chinese, 0}},
        {"WenQuanYi Zen Hei Mono", FontFile{chinese, 1}},  // the entry names it, its face is the second
        {"文泉驿等宽正黑", FontFile{chinese, 1}},          // by the face's own name alone
        {"WenQuanYi Zen Hei Sharp", FontFile{chinese, 2}},
        {"Velquo Entry Name Only", FontFile{chinese, 0}},  // no face bears it: the file's first
        {"Velquo Gone", std::nullopt},
        {"Velquo Broken", std::nullopt},
        {"Wen", std::nullopt},  // a name half typed
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Family);
        EXPECT_EQ(catalog.FontNamed(c.Family), c.Expected);
    }
}

// Only faces that hold the character are offered: the preferred families' when one of them has
// it, else every listed face that does, and none for a character no font has.
TEST_F(ListedFontCatalogTest, OffersOnlyFacesThatHoldTheCharacter) {
    struct Case {
        std::vector<std::string> Preferred;
        char32_t Character;
        std::vector<FontFile> Expected;
    };
    const std::vector<FontFile> allChinese = {{chinese, 0}, {chinese, 1}, {chinese, 2}};
    const Case cases[] = {
        {{}, U'A', {{latin, 0}, {chinese, 0}, {chinese, 1}, {chinese, 2}}},
        {{"WenQuanYi Zen Hei"}, U'A', allChinese},
        {{"DejaVu Sans"}, U'A', {{latin, 0}}},
        {{"DejaVu Sans"}, U'水', allChinese},  // the preferred family lacks it
        {{"Velquo Gone", "DejaVu Sans"}, U'\U0010FFFD', {}},
        {{}, U'\U0010FFFD', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.Character));
        ListedFontCatalog catalog = Catalog(c.Preferred);
        const std::vector<FontFile> offered = catalog.FontsFor(c.Character);
        EXPECT_EQ(offered, c.Expected);
        for (const FontFile& file : offered)
            EXPECT_TRUE(Holds(file, c.Character)) << file.Path << " " << file.Index;
    }
}

// A name typed a letter at a time, and a character no font has asked for again and again, read
// each listed file once in all, however many catalogs are made over the list.
TEST_F(ListedFontCatalogTest, ReadsEachListedFileOnceForManyLookups) {
    const std::string name = "WenQuanYi Zen Hei Mono";
    for (size_t typed = 1; typed <= name.size(); ++typed) {
        ListedFontCatalog catalog = Catalog({"DejaVu Sans"});
        catalog.FontNamed(name.substr(0, typed));
        EXPECT_TRUE(catalog.FontsFor(U'\U0010FFFD').empty());
    }
    EXPECT_EQ(index.FilesRead(), 4) << "gone.ttf, DejaVuSans.ttf, not-a-font.ttf, wqy-zenhei.ttc";
}

}  // namespace
}  // namespace velquo
