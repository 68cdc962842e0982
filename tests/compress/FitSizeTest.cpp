#include <gtest/gtest.h>

#include "compress/FitSize.h"

namespace velquo {
namespace {

struct SizeCase {
    uint8_t mode;
    int32_t value;
    int32_t width, height;
    int32_t expectedWidth, expectedHeight;
};

TEST(FitSize, TargetSizes) {
    const SizeCase cases[] = {
        {1, 50, 1001, 751, 500, 376},  // 500.5 and 375.5 go to the even neighbour
        {1, 50, 5, 3, 2, 2},
        {1, 10, 25, 15, 3, 2},  // 25 × 0.1 in extended precision lies just above 2.5
        {1, 1, 50, 50, 1, 1},
        {1, 33, 1000, 750, 330, 248},
        {1, 150, 1000, 750, 1500, 1125},
        {1, 100, 4000, 3000, 4000, 3000},
        {1, 1, 1000, 40, 10, 0},
        {1, 0, 1000, 750, 0, 0},
        {1, -50, 100, 80, -50, -40},
        {2, 800, 1000, 750, 800, 600},
        {2, 800, 750, 1000, 600, 800},
        {2, 800, 1000, 1000, 800, 800},
        {2, 50, 64, 48, 50, 37},
        {2, 2000, 1000, 750, 2000, 1500},
        {0, 50, 640, 480, 640, 480},  // any other mode keeps the size
        {3, 50, 640, 480, 640, 480},
        {255, 0, 640, 480, 640, 480},
    };
    for (const SizeCase& c : cases) {
        int32_t width = c.width, height = c.height;
        FitSize(static_cast<Sizing>(c.mode), c.value, width, height);
        EXPECT_EQ(width, c.expectedWidth)
            << "mode " << int(c.mode) << ", " << c.value << " on " << c.width << "x" << c.height;
        EXPECT_EQ(height, c.expectedHeight)
            << "mode " << int(c.mode) << ", " << c.value << " on " << c.width << "x" << c.height;
    }
}

TEST(FitSize, ResultsKeepTheLow32Bits) {
    // 2147483647 % of a side of 1000 is 21474836470, whose low 32 bits are 0xFFFFFFF6.
    int32_t width = 1000, height = 1;
    FitSize(Sizing::Percent, INT32_MAX, width, height);
    EXPECT_EQ(width, static_cast<int32_t>(static_cast<uint32_t>(21474836470ull)));
    EXPECT_EQ(height, 21474836);  // 21474836.47
}

TEST(FitSize, FloatingPointFaultsAreErrors) {
    int32_t width = 1000, height = 750;
    EXPECT_THROW(FitSize(Sizing::LongerSide, 0, width, height), FloatingPointError);
    EXPECT_EQ(width, 1000);  // nothing changed on failure
    try {
        FitSize(Sizing::LongerSide, 0, width, height);
    } catch (const FloatingPointError& error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
    int32_t zeroWidth = 0, zeroHeight = 0;  // 0 / 0 for the ratio
    EXPECT_THROW(FitSize(Sizing::LongerSide, 0, zeroWidth, zeroHeight), FloatingPointError);
    int32_t emptyWidth = 0, emptyHeight = 0;  // a ratio of 0, then 0 / 0
    try {
        FitSize(Sizing::LongerSide, 100, emptyWidth, emptyHeight);
        FAIL() << "0 / 0 must be an error";
    } catch (const FloatingPointError& error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

}  // namespace
}  // namespace velquo
