// Linux's catalog where fontconfig could not start (FcInitLoadConfigAndFonts gave no config).

#include <gtest/gtest.h>

#include "glyphs/FontconfigCatalog.h"
#include "glyphs/TextMarkError.h"
#include "glyphs/TextPainter.h"

namespace velquo {
namespace {

// It finds nothing, a text mark says why, and it goes without destroying the config it never had.
TEST(FontconfigCatalog, WithoutAConfigFindsNoFontAndEndsCleanly) {
    {
        const std::unique_ptr<FontCatalog> catalog = FontconfigCatalogOver(nullptr);
        EXPECT_FALSE(catalog->FontNamed("WenQuanYi Zen Hei"));
        EXPECT_TRUE(catalog->FontsFor(U'水').empty());
        try {
            TextPainter painter(TextStyle{"水印", "", 0xFFFFFF, true}, *catalog);
            ADD_FAILURE() << "drew with no font";
        } catch (const TextMarkError& error) {
            EXPECT_STREQ(error.what(), "no installed font holds Chinese characters; name one with --font");
        }
    }
    SUCCEED() << "the catalog was destroyed";
}

}  // namespace
}  // namespace velquo
