// The system's own font lists: fontconfig on Linux, the registry's Fonts keys on Windows.

#include <gtest/gtest.h>

#include "glyphs/FontCatalog.h"
#include "glyphs/FontFace.h"
#include "support/FontRegistration.h"
#include "support/TestFonts.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

bool Holds(const FontFile& file, char32_t c) {
    const FreeTypeLibrary library;
    return FontFace(library, file).HasCharacter(c);
}

TEST(SystemFontCatalog, FindsNoFontForANameNoneBears) {
    const auto catalog = SystemFontCatalog();
    EXPECT_FALSE(catalog->FontNamed("Velquo No Such Family 7"));
}

// Every font offered for a character holds it; a character of a Private Use plane has none, and
// no font is offered for it (each would be opened in vain).
TEST(SystemFontCatalog, OffersFontsThatHoldTheCharacter) {
    const auto catalog = SystemFontCatalog();
    const std::vector<FontFile> latin = catalog->FontsFor(U'A');
    ASSERT_FALSE(latin.empty());
    for (const FontFile& file : latin) EXPECT_TRUE(Holds(file, U'A')) << file.Path;
    const std::vector<FontFile> none = catalog->FontsFor(U'\U0010FFFD');
    for (const FontFile& file : none) EXPECT_FALSE(Holds(file, U'\U0010FFFD')) << file.Path;
    EXPECT_TRUE(none.empty()) << none.size() << " fonts offered, the first " << none.front().Path;
}

// The Chinese font this project's tests and package rely on, installed for the machine (Linux) or
// registered for the user alone (Windows: HKCU's Fonts key, a full path), is found by its family
// names and for a Chinese character.
TEST(SystemFontCatalog, FindsAnInstalledChineseFont) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    const test::FontRegistration registration(font, "WenQuanYi Zen Hei & WenQuanYi Zen Hei Mono (TrueType)");
    const auto catalog = SystemFontCatalog();
    for (const char* name : {"WenQuanYi Zen Hei", "wenquanyi zen hei", "文泉驿正黑"}) {
        SCOPED_TRACE(name);
        const std::optional<FontFile> found = catalog->FontNamed(name);
        ASSERT_TRUE(found);
        EXPECT_TRUE(Holds(*found, U'水'));
    }
    if (test::FontRegistration::ListsEntries()) {
        // Found by its entry's name alone, which no face of the file bears: read from the user's key.
        const test::FontRegistration own(font, "Velquo Per-User Test Font (TrueType)");
        const std::optional<FontFile> entry = SystemFontCatalog()->FontNamed("Velquo Per-User Test Font");
        ASSERT_TRUE(entry);
        EXPECT_TRUE(Holds(*entry, U'水'));
    }
    const std::vector<FontFile> chinese = catalog->FontsFor(U'水');
    ASSERT_FALSE(chinese.empty());
    bool any = false;
    for (const FontFile& file : chinese) any = any || Holds(file, U'水');
    EXPECT_TRUE(any);
}

}  // namespace
}  // namespace velquo
