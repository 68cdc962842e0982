// The pieces of the size budget: sizes as people write them, the boundary search and its cost,
// and the byte curve the search guesses from.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "compress/BatchSettings.h"
#include "compress/BoundarySearch.h"
#include "compress/BytesCurve.h"
#include "compress/SizeBudget.h"
#include "imaging/formats/JpegWriter.h"
#include "support/IccTestSupport.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

struct SizeCase {
    const char* Text;
    std::optional<uint64_t> Bytes;
};

TEST(ParseByteSize, TakesCountsAndKAndMOf1024) {
    const std::vector<SizeCase> cases = {
        {"153600", 153600},
        {"200K", 200 * 1024},
        {"200k", 200 * 1024},
        {"1.5M", 1536 * 1024},
        {"1.5m", 1536 * 1024},
        {"0.5K", 512},
        {"100.9K", 103321},  // 103321.6: the fraction of a byte is dropped
        {"1.K", 1024},
        {".5K", 512},
        {"0", 0},
        {"007", 7},
        {"18446744073709551615", UINT64_MAX},
        {"", std::nullopt},
        {"K", std::nullopt},
        {".", std::nullopt},
        {"1.5", std::nullopt},  // no fractions of a byte
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"10KB", std::nullopt},
        {"10G", std::nullopt},
        {"1e3", std::nullopt},
        {"1,5M", std::nullopt},
        {"1..5M", std::nullopt},
        {"12 K", std::nullopt},
        {" 12", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"17592186044416M", std::nullopt},  // 2^44 M is 2^64 bytes
    };
    for (const SizeCase& c : cases) EXPECT_EQ(ParseByteSize(c.Text), c.Bytes) << '"' << c.Text << '"';
}

TEST(ByteSizeText, NamesTheSizeExactly) {
    EXPECT_EQ(ByteSizeText(100 * 1024), "100K");
    EXPECT_EQ(ByteSizeText(1024 * 1024 * 1024), "1024M");
    EXPECT_EQ(ByteSizeText(1536), "1536");
    EXPECT_EQ(ByteSizeText(0), "0");
    for (const uint64_t bytes : {uint64_t{1}, uint64_t{1000}, uint64_t{3} << 20, uint64_t{123} << 10})
        EXPECT_EQ(ParseByteSize(ByteSizeText(bytes)), bytes);
}

TEST(ReadBatchSettings, TheWindowsSizeLimitCountsKilobytesOnlyWhenOn) {
    struct Case {
        bool On;
        const char* Text;
        std::optional<uint64_t> MaxBytes;
    };
    for (const Case& c : std::vector<Case>{{false, "200", std::nullopt},
                                           {false, "", std::nullopt},
                                           {true, "200", 200 * 1024},
                                           {true, " 35 ", 35 * 1024},
                                           {true, "", DefaultSizeLimitKb * 1024},
                                           {true, "12a", DefaultSizeLimitKb * 1024},
                                           {true, "99999", uint64_t{99999} * 1024},
                                           {true, "0", 0}}) {  // on and 0: no picture can meet it
        CompressControls controls{"/out", "90", 0, "50", c.On, c.Text};
        const BatchSettings settings = ReadBatchSettings(controls);
        EXPECT_EQ(settings.Budget.MaxBytes, c.MaxBytes) << c.On << " " << c.Text;
        EXPECT_EQ(settings.Budget.MinQuality, DefaultMinQuality);
        EXPECT_EQ(settings.JpegQuality, 90);
    }
}

// A guesser for FindBoundary: how it proposes the next number from the pair it is given.
struct Guesser {
    const char* Name;
    std::function<int(int yes, int no, int boundary)> Guess;
};

std::vector<Guesser> Guessers() {
    return {
        {"Perfect", [](int, int, int boundary) { return boundary; }},
        {"OneOff", [](int, int, int boundary) { return boundary + 1; }},
        {"AlwaysNextToYes", [](int yes, int no, int) { return yes + (no > yes ? 1 : -1); }},
        {"AlwaysNextToNo", [](int yes, int no, int) { return no + (no > yes ? -1 : 1); }},
        {"FarOutside", [](int, int, int) { return -1000000; }},
    };
}

TEST(FindBoundary, FindsTheTurnWhateverTheGuessesInFewQuestions) {
    for (const Guesser& guesser : Guessers()) {
        for (const bool upwards : {true, false}) {
            // Numbers 0..101: up to the boundary answer yes (upwards), or from it on (downwards).
            for (int boundary = 1; boundary <= 100; ++boundary) {
                const int yes = upwards ? 0 : 101, no = upwards ? 101 : 0;
                const int turn = boundary;
                int questions = 0;
                const auto ask = [&](int n) {
                    ++questions;
                    EXPECT_GT(n, 0);
                    EXPECT_LT(n, 101);
                    return upwards ? n <= turn : n >= turn;
                };
                const auto guess = [&](int y, int n) { return guesser.Guess(y, n, turn); };
                EXPECT_EQ(FindBoundary(yes, no, guess, ask), turn) << guesser.Name << " " << boundary;
                // Halving takes 7 questions over 100 numbers; a poor guesser at most four times that.
                EXPECT_LE(questions, 28) << guesser.Name << " " << boundary;
                if (std::string(guesser.Name) == "Perfect") {
                    EXPECT_LE(questions, 2);
                }
            }
        }
    }
}

TEST(FindBoundary, NeighboursNeedNoQuestion) {
    int questions = 0;
    const auto ask = [&](int) { return ++questions > 0; };
    EXPECT_EQ(FindBoundary(
                  4, 5, [](int, int) { return 0; }, ask),
              4);
    EXPECT_EQ(FindBoundary(
                  5, 4, [](int, int) { return 0; }, ask),
              5);
    EXPECT_EQ(questions, 0);
}

TEST(QualityTableScale, IsJpeglibsScalingAndInvertsIt) {
    EXPECT_EQ(QualityTableScale(50), 100);
    EXPECT_EQ(QualityTableScale(90), 20);
    EXPECT_EQ(QualityTableScale(10), 500);
    EXPECT_EQ(QualityTableScale(100), 1);  // 0 in jpeglib, kept finite here
    EXPECT_EQ(QualityTableScale(0), QualityTableScale(1));
    EXPECT_EQ(QualityTableScale(150), QualityTableScale(100));
    for (int q = 1; q < 100; ++q) EXPECT_NEAR(QualityForTableScale(QualityTableScale(q)), q, 1e-9) << q;
}

TEST(BytesCurve, FollowsALineThroughItsPoints) {
    BytesCurve none(-0.6);
    EXPECT_FALSE(none.XFor(1000).has_value());

    // One point: the slope given beforehand.
    BytesCurve one(-0.5);
    one.Add(2.0, 10000);
    EXPECT_NEAR(*one.XFor(10000), 2.0, 1e-9);
    EXPECT_NEAR(*one.XFor(5000), 2.0 + std::log(2.0) / 0.5, 1e-9);

    // Points on ln(bytes) = 12 - 0.7 x: the measured slope, whichever points hold the target.
    BytesCurve line(-0.5);
    for (const double x : {1.0, 2.0, 4.0})
        line.Add(x, static_cast<uint64_t>(std::lround(std::exp(12 - 0.7 * x))));
    for (const double x : {0.5, 1.5, 3.0, 5.0})
        EXPECT_NEAR(*line.XFor(static_cast<uint64_t>(std::lround(std::exp(12 - 0.7 * x)))), x, 1e-3) << x;

    // Two points whose slope is far from the expected one (noise between close points): the
    // expected slope from the nearest.
    BytesCurve noisy(-0.6);
    noisy.Add(1.0, 10000);
    noisy.Add(1.001, 10100);  // slope +10
    EXPECT_NEAR(*noisy.XFor(10000), 1.0, 1e-9);
    EXPECT_GT(*noisy.XFor(5000), 2.0);
}

TEST(EntropyCodedBytes, IsThePartThatHeadersAndProfilesLeaveAlone) {
    const Raster picture = test::TestPattern(120, 80);
    const std::vector<uint8_t> q50 = EncodeJpeg(picture, {50, false});
    const std::vector<uint8_t> q90 = EncodeJpeg(picture, {90, false});
    // The headers are the same at every quality: only the scan's bytes differ.
    EXPECT_EQ(q90.size() - EntropyCodedBytes(q90), q50.size() - EntropyCodedBytes(q50));
    EXPECT_GT(EntropyCodedBytes(q90), EntropyCodedBytes(q50));
    // The scan ends with the end-of-image marker right after it; the headers are a few hundred bytes.
    EXPECT_LT(q90.size() - EntropyCodedBytes(q90), 1000u);
    EXPECT_GT(q90.size() - EntropyCodedBytes(q90), 300u);

    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << test::AdobeRgbProfilePath << " is missing";
    const std::vector<uint8_t> tagged = EncodeJpeg(picture, {90, false}, profile);
    EXPECT_EQ(EntropyCodedBytes(tagged), EntropyCodedBytes(q90));
    EXPECT_EQ(tagged.size() - q90.size(), profile.size() + 18);  // APP2 marker, length, "ICC_PROFILE\0", 1, 1

    const std::vector<uint8_t> notJpeg = {1, 2, 3};
    EXPECT_EQ(EntropyCodedBytes(notJpeg), 3u);
}

}  // namespace
}  // namespace velquo
