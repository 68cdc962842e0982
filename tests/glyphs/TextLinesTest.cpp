#include <gtest/gtest.h>

#include "glyphs/RegisteredFont.h"
#include "glyphs/TextLines.h"
#include "glyphs/TextMarkError.h"

namespace velquo {
namespace {

TEST(TextLines, BreakAtEveryKindOfLineEnd) {
    struct Case {
        const char* Text;
        std::vector<std::u32string> Lines;
    };
    const Case cases[] = {
        {"", {U""}},
        {"版权所有 某某摄影", {U"版权所有 某某摄影"}},
        {"a\nb", {U"a", U"b"}},
        {"a\r\nb\rc", {U"a", U"b", U"c"}},
        {"a\n\nb\n", {U"a", U"", U"b", U""}},
        {"a\tb", {U"a b"}},               // a tab is a blank
        {"a\x01\x7F\xC2\x85z", {U"az"}},  // other controls are left out
        {"a\u2028b", {U"a", U"b"}},       // the line separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TextLines(c.Text), c.Lines);
    }
    EXPECT_THROW(TextLines("a\xE4\xB8"), TextMarkError);  // cut inside a character
    EXPECT_THROW(TextLines("\xC0\x80"), TextMarkError);   // overlong
}

TEST(RegisteredFont, ReadsWindowsFontListEntries) {
    struct Case {
        const char* Name;
        const char* Data;
        std::vector<std::string> Families;
        const char* Path;
        bool Outline;
    };
    const Case cases[] = {
        {"SimSun & NSimSun (TrueType)",
         "simsun.ttc",
         {"SimSun", "NSimSun"},
         "C:\\Windows\\Fonts\\simsun.ttc",
         true},
        {"Microsoft YaHei & Microsoft YaHei UI (TrueType)",
         "msyh.ttc",
         {"Microsoft YaHei", "Microsoft YaHei UI"},
         "C:\\Windows\\Fonts\\msyh.ttc",
         true},
        {"Segoe UI Bold (TrueType)",
         "segoeuib.ttf",
         {"Segoe UI Bold"},
         "C:\\Windows\\Fonts\\segoeuib.ttf",
         true},
        {"Source Han Sans SC (OpenType)",
         "C:\\Users\\王\\AppData\\Local\\Microsoft\\Windows\\Fonts\\shs.otf",
         {"Source Han Sans SC"},
         "C:\\Users\\王\\AppData\\Local\\Microsoft\\Windows\\Fonts\\shs.otf",
         true},
        {"Courier 10,12,15", "COURE.FON", {"Courier 10,12,15"}, "C:\\Windows\\Fonts\\COURE.FON", false},
        {"Modern (All res)", "modern.fon", {"Modern"}, "C:\\Windows\\Fonts\\modern.fon", false},
        {"Velquo Test", "\\\\server\\fonts\\v.ttf", {"Velquo Test"}, "\\\\server\\fonts\\v.ttf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const RegisteredFont font = ParseRegisteredFont(c.Name, c.Data, "C:\\Windows\\Fonts");
        EXPECT_EQ(font.Families, c.Families);
        EXPECT_EQ(font.Path, c.Path);
        EXPECT_EQ(font.Outline, c.Outline);
    }
}

}  // namespace
}  // namespace velquo
