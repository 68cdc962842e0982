// Simple case folding of names: the table against Unicode's own cases and, for every code point,
// against ICU's folding where ICU is there.

#include <gtest/gtest.h>

#include <iterator>

#include "text/CaseFolding.h"

#ifdef VELQUO_HAVE_ICU
#include <unicode/uchar.h>
#endif

namespace velquo {
namespace {

TEST(FoldCase, NamesThatDifferOnlyInLetterCaseFoldAlike) {
    const struct {
        std::string text, folded;
    } cases[] = {
        {"X_Velquo压缩.JPG", "x_velquo压缩.jpg"},
        {"ÉTÉ.jpg", "été.jpg"},
        {"ΣΟΦΊΑ ς σ", "σοφία σ σ"},     // final sigma folds like the others
        {"STRAẞE", "straße"},           // capital sharp s (status S), not "ss" (status F)
        {"\u212A\u2126\u212B", "kωå"},  // Kelvin, Ohm and Ångström signs
        {"ДОМ", "дом"},
        {"ＡＢＣ", "ａｂｃ"},          // full-width letters
        {"\U00010400", "\U00010428"},  // Deseret, beyond the first plane
        {"\uAB70", "\u13A0"},          // Cherokee folds to its capitals
        {"İ", "İ"},                    // its folding is full or Turkic only: none here
        {"ǅ", "ǆ"},                    // title case
        {"ß", "ß"},
        {"图片说明 (2).jpg", "图片说明 (2).jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
}

TEST(FoldCase, BytesThatAreNoUtf8StayAsTheyAre) {
    const struct {
        std::string text, folded;
    } cases[] = {
        {"A\xFFZ", "a\xFFz"},
        {"\xC3", "\xC3"},                          // cut short
        {"\xC3\x89\xC3", "\xC3\xA9\xC3"},          // É, then a cut one
        {"\xC0\x81", "\xC0\x81"},                  // overlong "A"
        {"\xED\xA0\x80X", "\xED\xA0\x80x"},        // a surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // beyond U+10FFFF
        {std::string("N\0M", 3), std::string("n\0m", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldCase(c.text), c.folded);
}

// Whatever bytes a name holds: folding never reads past them, and a folded name folds to itself.
TEST(FoldCase, AnyBytesFoldOnceAndForAll) {
    uint32_t state = 12345;
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    // Lead bytes, continuation bytes and ASCII letters, so that valid, cut and overlong sequences
    // all occur.
    const uint8_t pieces[] = {0x41, 0x5A, 0x61, 0x80, 0x8F, 0xBF, 0xC2, 0xC3, 0xCE, 0xD0,
                              0xE1, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x00, 0x9E};
    for (int round = 0; round < 20000; ++round) {
        std::string text(next() % 13, '\0');
        for (char& c : text) c = static_cast<char>(pieces[(next() >> 8) % std::size(pieces)]);
        const std::string folded = FoldCase(text);
        ASSERT_EQ(FoldCase(folded), folded) << testing::PrintToString(text);
    }
}

TEST(SimpleCaseFold, EveryCodePointAsIcuFoldsIt) {
#ifndef VELQUO_HAVE_ICU
    GTEST_SKIP() << "ICU is not installed (libicu-dev)";
#else
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const auto expected = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
        if (SimpleCaseFold(c) != expected && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << static_cast<uint32_t>(c) << ": "
                          << static_cast<uint32_t>(SimpleCaseFold(c)) << ", ICU "
                          << static_cast<uint32_t>(expected);
    }
    EXPECT_EQ(differences, 0);
#endif
}

}  // namespace
}  // namespace velquo
