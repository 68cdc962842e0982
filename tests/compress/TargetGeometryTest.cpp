// The sizes a width, a height or a box gives, with the crop of a box to fill; the sizes
// vipsthumbnail gives are checked against the program itself in tests/cli/SizeOptionsTest.cpp.
#include <gtest/gtest.h>

#include "compress/TargetGeometry.h"

namespace velquo {
namespace {

struct GeometryCase {
    const char* Asked;
    SizeRequest Request;
    int32_t Width, Height;    // the source
    TargetGeometry Expected;  // scaled size, then the part kept
};

TargetGeometry Whole(int32_t width, int32_t height) {
    return {width, height, 0, 0, width, height};
}

TEST(TargetFor, SizesAndCrops) {
    const GeometryCase cases[] = {
        {"50 per cent, as always (ties to even)", {Sizing::Percent, 50}, 1001, 751, Whole(500, 376)},
        {"the longer side 800, as always", {Sizing::LongerSide, 800}, 1000, 750, Whole(800, 600)},
        {"150 per cent without enlarging keeps the size",
         {Sizing::Percent, 150, 0, true},
         1000,
         750,
         Whole(1000, 750)},
        {"2000 pixels without enlarging keeps the size",
         {Sizing::LongerSide, 2000, 0, true},
         1000,
         750,
         Whole(1000, 750)},
        {"50 per cent without enlarging still shrinks",
         {Sizing::Percent, 50, 0, true},
         1000,
         750,
         Whole(500, 375)},
        {"width 800: the height follows", {Sizing::Width, 800}, 1000, 753, Whole(800, 602)},
        {"width 500: 376.5 rounds half up", {Sizing::Width, 500}, 1000, 753, Whole(500, 377)},
        {"height 500: the width follows", {Sizing::Height, 500}, 1000, 753, Whole(664, 500)},
        {"height 500, a box's height left over from the dialog",
         {Sizing::Height, 500, 900},
         1000,
         753,
         Whole(664, 500)},
        {"width 800, a box's height left over", {Sizing::Width, 800, 300}, 1000, 753, Whole(800, 602)},
        {"fit 3000x3000: 1687.4999... in doubles stays 1687",
         {Sizing::Fit, 3000, 3000},
         4352,
         2448,
         Whole(3000, 1687)},
        {"width 1000 on a smaller picture enlarges", {Sizing::Width, 1000}, 800, 600, Whole(1000, 750)},
        {"width 1000, no enlarging", {Sizing::Width, 1000, 0, true}, 800, 600, Whole(800, 600)},
        {"fit 1920x1080: a landscape photo", {Sizing::Fit, 1920, 1080}, 4000, 3000, Whole(1440, 1080)},
        {"fit 1920x1080: a panorama", {Sizing::Fit, 1920, 1080}, 8000, 2000, Whole(1920, 480)},
        {"fit 500x500: 376.5 rounds half up", {Sizing::Fit, 500, 500}, 1000, 753, Whole(500, 377)},
        {"fit 1000x1000, no enlarging", {Sizing::Fit, 1000, 1000, true}, 800, 600, Whole(800, 600)},
        {"fit 1000x500, no enlarging, still shrinks",
         {Sizing::Fit, 1000, 500, true},
         800,
         600,
         Whole(667, 500)},
        {"fit 2x2: no side below one pixel", {Sizing::Fit, 2, 2}, 3, 1001, Whole(1, 2)},
        {"fit a phone's portrait photo (stored turned) into 1920x1080",
         {Sizing::Fit, 1920, 1080, false, true},
         4032,
         3024,
         Whole(1080, 810)},
        {"fit a portrait photo stored upright into 1920x1080",
         {Sizing::Fit, 1920, 1080},
         3024,
         4032,
         Whole(810, 1080)},
        {"width 800 of a photo stored turned is its stored height",
         {Sizing::Width, 800, 0, false, true},
         4000,
         3000,
         Whole(1067, 800)},
        {"fill 800x800: the middle square of a landscape photo",
         {Sizing::Fill, 800, 800},
         4000,
         3000,
         {1067, 800, 133, 0, 800, 800}},
        {"fill 800x800: the middle square of a portrait photo",
         {Sizing::Fill, 800, 800},
         3000,
         4000,
         {800, 1067, 0, 133, 800, 800}},
        {"fill 300x101 from a square: the odd pixel of the margin goes below",
         {Sizing::Fill, 300, 101},
         1000,
         1000,
         {300, 300, 0, 99, 300, 101}},
        {"fill enlarges a small picture to cover the box",
         {Sizing::Fill, 800, 800},
         400,
         300,
         {1067, 800, 133, 0, 800, 800}},
        {"fill without enlarging: a small picture is cut to the box where it exceeds it",
         {Sizing::Fill, 800, 800, true},
         1000,
         600,
         {1000, 600, 100, 0, 800, 600}},
        {"fill without enlarging: a picture within the box stays whole",
         {Sizing::Fill, 800, 800, true},
         600,
         400,
         Whole(600, 400)},
        {"fill 1080x1920 of a photo stored turned: the box against the stored rows",
         {Sizing::Fill, 1080, 1920, false, true},
         4000,
         3000,
         {1920, 1440, 0, 180, 1920, 1080}},
    };
    for (const GeometryCase& c : cases) {
        const TargetGeometry got = TargetFor(c.Request, c.Width, c.Height);
        EXPECT_EQ((std::vector<int32_t>{got.Width, got.Height, got.CropLeft, got.CropTop, got.CropWidth,
                                        got.CropHeight}),
                  (std::vector<int32_t>{c.Expected.Width, c.Expected.Height, c.Expected.CropLeft,
                                        c.Expected.CropTop, c.Expected.CropWidth, c.Expected.CropHeight}))
            << c.Asked;
    }
}

TEST(TargetFor, OnlyABoxToFillCrops) {
    EXPECT_FALSE(TargetFor({Sizing::Fit, 800, 800}, 4000, 3000).Crops());
    EXPECT_TRUE(TargetFor({Sizing::Fill, 800, 800}, 4000, 3000).Crops());
    EXPECT_FALSE(TargetFor({Sizing::Fill, 800, 600}, 4000, 3000).Crops());  // the box has the aspect
}

}  // namespace
}  // namespace velquo
