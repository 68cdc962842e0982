// Text drawn by FreeType and HarfBuzz through TextPainter, with fonts read by path, so that what
// else the machine has installed does not change the result.

#include <gtest/gtest.h>

#include <algorithm>

#include "files/Paths.h"
#include "glyphs/TextMarkError.h"
#include "glyphs/TextPainter.h"
#include "support/TestFonts.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

using test::FixedFontCatalog;

TextStyle Style(std::string text, std::string font, uint32_t colour = 0xFF0000, bool outline = false) {
    return TextStyle{std::move(text), std::move(font), colour, outline};
}

int CountIf(const Raster& r, const std::function<bool(uint32_t)>& test) {
    return static_cast<int>(std::count_if(r.Pixels.begin(), r.Pixels.end(), test));
}

// The columns that hold ink in rows [top, bottom).
std::pair<int, int> InkColumns(const Raster& r, int top, int bottom) {
    int first = r.Width, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < r.Width; ++x)
            if (AlphaOf(r.At(x, y)) > 64) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

// Chinese, Latin and the two mixed: anti-aliased ink in the text's colour alone (no outline),
// one line about an em high, cut to the ink.
TEST(TextPainter, DrawsChineseLatinAndMixedTextAntiAliased) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    FixedFontCatalog catalog({font});
    for (const char* text : {"版权所有", "Velquo Photo", "版权所有 Velquo 2026"}) {
        SCOPED_TRACE(text);
        TextPainter painter(Style(text, font), catalog);
        const Raster r = painter.Paint(40, TextAlign::Left);
        EXPECT_GT(r.Height, 20);
        EXPECT_LT(r.Height, 52);
        EXPECT_EQ(CountIf(r, [](uint32_t p) { return AlphaOf(p) > 0 && (p & 0xFFFFFF) != 0xFF0000; }), 0);
        EXPECT_GT(CountIf(r, [](uint32_t p) { return AlphaOf(p) == 255; }), 100);
        EXPECT_GT(CountIf(r, [](uint32_t p) { return AlphaOf(p) > 0 && AlphaOf(p) < 255; }), 50);
        // Cut to the ink: every edge row and column holds some.
        EXPECT_NE(InkColumns(r, 0, 1).second + InkColumns(r, r.Height - 1, r.Height).second, -2);
        int inkLeft = r.Width, inkRight = -1;
        std::tie(inkLeft, inkRight) = InkColumns(r, 0, r.Height);
        EXPECT_LE(inkLeft, 1);
        EXPECT_GE(inkRight, r.Width - 2);
        EXPECT_EQ(painter.Paint(40, TextAlign::Left).Pixels, r.Pixels) << "the same every time";
    }
}

TEST(TextPainter, SizeFollowsTheEm) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    FixedFontCatalog catalog({font});
    TextPainter painter(Style("水印", font), catalog);
    const Raster small = painter.Paint(20, TextAlign::Left), large = painter.Paint(80, TextAlign::Left);
    EXPECT_NEAR(static_cast<double>(large.Width) / small.Width, 4.0, 0.3);
    EXPECT_NEAR(static_cast<double>(large.Height) / small.Height, 4.0, 0.4);
}

// Light text gets a dark outline and dark text a light one: the ink's edge is the outline's colour.
TEST(TextPainter, OutlineTakesTheContrastingColour) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    FixedFontCatalog catalog({font});
    EXPECT_EQ(ContrastingColour(0xFFFFFF), 0x000000u);
    EXPECT_EQ(ContrastingColour(0xFFFF00), 0x000000u);
    EXPECT_EQ(ContrastingColour(0x000000), 0xFFFFFFu);
    EXPECT_EQ(ContrastingColour(0x0000FF), 0xFFFFFFu);
    for (const uint32_t colour : {0xFFFFFFu, 0x000000u}) {
        SCOPED_TRACE(colour);
        TextPainter plain(Style("口", font, colour, false), catalog);
        TextPainter outlined(Style("口", font, colour, true), catalog);
        const Raster without = plain.Paint(60, TextAlign::Left), with = outlined.Paint(60, TextAlign::Left);
        EXPECT_GT(with.Width, without.Width);
        EXPECT_GT(with.Height, without.Height);
        const uint32_t outline = ContrastingColour(colour);
        // The middle row crosses the outline, the text and the outline again.
        const uint32_t* row = with.Row(with.Height / 2);
        const auto opaque = [&](uint32_t p) { return AlphaOf(p) == 255; };
        const auto first = std::find_if(row, row + with.Width, opaque);
        ASSERT_NE(first, row + with.Width);
        EXPECT_EQ(*first & 0xFFFFFF, outline);
        EXPECT_GT(CountIf(with, [&](uint32_t p) { return opaque(p) && (p & 0xFFFFFF) == colour; }), 50);
        EXPECT_GT(CountIf(with, [&](uint32_t p) { return opaque(p) && (p & 0xFFFFFF) == outline; }), 50);
    }
}

TEST(TextPainter, LinesBreakAndLineUp) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    FixedFontCatalog catalog({font});
    TextPainter painter(Style("一\n一二三四五", font), catalog);
    TextPainter oneLine(Style("一二三四五", font), catalog);
    const int lineHeight = oneLine.Paint(40, TextAlign::Left).Height;
    for (const TextAlign align : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
        const Raster r = painter.Paint(40, align);
        EXPECT_GT(r.Height, lineHeight + 20);
        const auto [first, last] = InkColumns(r, 0, r.Height / 2);  // the short line's stroke
        const int middle = (first + last) / 2;
        switch (align) {
            case TextAlign::Left: EXPECT_LT(middle, r.Width / 5); break;
            case TextAlign::Centre: EXPECT_NEAR(middle, r.Width / 2, r.Width / 10); break;
            case TextAlign::Right: EXPECT_GT(middle, r.Width * 4 / 5); break;
        }
    }
}

// DejaVu Sans has no Chinese: the characters it lacks come from the next font that has them.
TEST(TextPainter, TakesCharactersTheFontLacksFromAnotherFont) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    FixedFontCatalog catalog({latin, chinese});
    TextPainter latinOnly(Style("Photo", latin), catalog);
    EXPECT_EQ(latinOnly.FontsUsed().size(), 1u);
    TextPainter mixed(Style("Photo 摄影", latin), catalog);
    ASSERT_EQ(mixed.FontsUsed().size(), 2u);
    EXPECT_EQ(mixed.FontsUsed()[0].Path, latin);
    EXPECT_EQ(mixed.FontsUsed()[1].Path, chinese);
    const Raster alone = latinOnly.Paint(40, TextAlign::Left), both = mixed.Paint(40, TextAlign::Left);
    // Two ideographs of about an em each follow the Latin word.
    EXPECT_GT(both.Width, alone.Width + 70);
}

// Joiners and variation selectors need no glyph of their own.
TEST(TextPainter, InvisibleCharactersNeedNoGlyph) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    FixedFontCatalog catalog({latin});
    TextPainter painter(Style("A\u200DB\uFE0F\u200B", latin), catalog);
    EXPECT_EQ(painter.FontsUsed().size(), 1u);
    EXPECT_GT(painter.Paint(30, TextAlign::Left).Width, 10);
}

std::string ErrorOf(const TextStyle& style, FontCatalog& catalog) {
    try {
        TextPainter painter(style, catalog);
    } catch (const TextMarkError& error) {
        return std::string(error.what()) + " | " + error.ChineseText();
    }
    return "no error";
}

TEST(TextPainter, SaysWhyATextCannotBeDrawn) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    test::TempDir dir;
    test::WriteBytes(dir / "not-a-font.ttf", {'h', 'e', 'l', 'l', 'o'});
    const std::string notAFont = Utf8FromPath(dir / "not-a-font.ttf");
    FixedFontCatalog catalog({latin, chinese});
    FixedFontCatalog none({});
    struct Case {
        TextStyle Style;
        FontCatalog* Catalog;
        std::string Expected;
    };
    const Case cases[] = {
        // A character no font has, from a Private Use plane: named, never drawn as a box.
        {Style("Photo \U0010FFFD", latin), &catalog,
         "no installed font has the character \"\U0010FFFD\" (U+10FFFD) | "
         "已安装的字体中都没有字符“\U0010FFFD”（U+10FFFD），无法绘制"},
        {Style("水印", "No Such Family"), &catalog,
         "no installed font is named \"No Such Family\" | 没有找到名为“No Such Family”的字体"},
        {Style("水印", notAFont), &catalog, "\"" + notAFont + "\" is no font file that can be read"},
        {Style("水印", ""), &none, "no installed font holds Chinese characters; name one with --font"},
        {Style(" \n\t ", latin), &catalog, "the text has nothing to draw | 水印文字为空"},
        {Style("", latin), &catalog, "the text has nothing to draw"},
        {Style("bad \xFF byte", latin), &catalog, "the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(ErrorOf(c.Style, *c.Catalog).rfind(c.Expected, 0), 0u) << ErrorOf(c.Style, *c.Catalog);
    }
}

// A font is found by any name it bears, in any language, letter case and blanks aside.
TEST(TextPainter, FindsTheFontByAnyOfItsNames) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    FixedFontCatalog catalog({latin, chinese});
    for (const char* name : {"WenQuanYi Zen Hei", "wenquanyi zenhei", "文泉驿正黑"}) {
        SCOPED_TRACE(name);
        TextPainter painter(Style("水印", name), catalog);
        EXPECT_EQ(painter.FontsUsed().front().Path, chinese);
    }
    TextPainter byDefault(Style("水印", ""), catalog);
    EXPECT_EQ(byDefault.FontsUsed().front().Path, latin) << "the catalog's first family";
    EXPECT_EQ(byDefault.FontsUsed().size(), 2u);
}

// Where none of the default families is installed, a font that holds Chinese stands in; where
// none does, a text without Chinese still gets a font that holds it.
TEST(TextPainter, WithoutTheDefaultFamiliesTakesAFontThatHoldsTheText) {
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    FixedFontCatalog both({latin, chinese}, {"Microsoft YaHei", "SimSun"});
    EXPECT_EQ(TextPainter(Style("Photo", ""), both).FontsUsed().front().Path, chinese);
    FixedFontCatalog latinOnly({latin}, {"Microsoft YaHei", "SimSun"});
    EXPECT_EQ(TextPainter(Style("Photo", ""), latinOnly).FontsUsed().front().Path, latin);
    EXPECT_THROW(TextPainter(Style("水印", ""), latinOnly), TextMarkError);
}

}  // namespace
}  // namespace velquo
