#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "watermark/MarkPlacement.h"

namespace velquo {
namespace {

TEST(MarkPlacement, SharesRoundToTheNearestPixel) {
    EXPECT_EQ(PercentOfLength(10, 1000), 100);
    EXPECT_EQ(PercentOfLength(10, 995), 100);  // 99.5 rounds up
    EXPECT_EQ(PercentOfLength(10, 994), 99);
    EXPECT_EQ(PercentOfLength(33, 7), 2);
    EXPECT_EQ(PercentOfLength(0, 5000), 0);
    EXPECT_EQ(PercentOfLength(100, 65535), 65535);
}

TEST(MarkPlacement, MarginsMoveCornerMarksInFromBothEdges) {
    struct Case {
        int Position, Margin;
        std::optional<CanvasPoint> Expected;
    };
    // A 20 × 10 mark on 200 × 100.
    const Case cases[] = {
        {1, 0, CanvasPoint{180, 90}}, {1, 5, CanvasPoint{175, 85}}, {2, 5, CanvasPoint{175, 5}},
        {3, 5, CanvasPoint{5, 85}},   {4, 5, CanvasPoint{5, 5}},    {5, 5, CanvasPoint{90, 45}},
        {0, 5, std::nullopt},         {6, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.Position));
        EXPECT_EQ(MarginedOrigin(c.Position, 200, 100, 20, 10, c.Margin), c.Expected);
        EXPECT_EQ(MarginedOrigin(c.Position, 200, 100, 20, 10, 0),
                  WatermarkOrigin(c.Position, 200, 100, 20, 10));
    }
}

TEST(MarkPlacement, AFittedMarkKeepsItsProportions) {
    struct Case {
        int Percent, PictureWidth, MarkWidth, MarkHeight;
        int Width, Height;
    };
    const Case cases[] = {
        {20, 1000, 300, 100, 200, 67}, {20, 800, 300, 100, 160, 53},      {50, 333, 10, 10, 167, 167},
        {1, 40, 300, 100, 1, 1},       {100, 6000, 300, 120, 6000, 2400},
    };
    for (const Case& c : cases) {
        const MarkSize size = FittedMarkSize(c.Percent, c.PictureWidth, c.MarkWidth, c.MarkHeight);
        EXPECT_EQ(size.Width, c.Width);
        EXPECT_EQ(size.Height, c.Height);
    }
}

TEST(MarkPlacement, TextLinesUpWithItsCorner) {
    EXPECT_EQ(AlignFor(1, false), TextAlign::Right);
    EXPECT_EQ(AlignFor(2, false), TextAlign::Right);
    EXPECT_EQ(AlignFor(3, false), TextAlign::Left);
    EXPECT_EQ(AlignFor(4, false), TextAlign::Left);
    EXPECT_EQ(AlignFor(5, false), TextAlign::Centre);
    EXPECT_EQ(AlignFor(1, true), TextAlign::Centre);
}

// One copy sits on the picture's centre; unturned, the copies step by the mark plus the gap, every
// other row shifted by half a step; every copy touches the picture and all the picture is reached.
TEST(MarkPlacement, TilesStartFromTheCentre) {
    const std::vector<CanvasPoint> tiles = TileOrigins(400, 300, 60, 20, 60, 20, 0, 10);
    ASSERT_FALSE(tiles.empty());
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), CanvasPoint{170, 140}), tiles.end());
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), CanvasPoint{240, 140}), tiles.end());
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), CanvasPoint{170 + 35, 170}), tiles.end())
        << "shifted row";
    EXPECT_NE(std::find(tiles.begin(), tiles.end(), CanvasPoint{170 - 35, 110}), tiles.end())
        << "shifted row";
    bool topLeft = false, bottomRight = false;
    for (const CanvasPoint& at : tiles) {
        EXPECT_TRUE(at.X < 400 && at.Y < 300 && at.X + 60 > 0 && at.Y + 20 > 0);
        topLeft = topLeft || (at.X <= 0 && at.Y <= 0);
        bottomRight = bottomRight || (at.X + 60 >= 400 && at.Y + 20 >= 300);
    }
    EXPECT_TRUE(topLeft);
    EXPECT_TRUE(bottomRight);
}

// Anchored at the centre, the layout is the same at any size: twice the picture, mark and gap give
// every copy at twice its distance from the centre.
TEST(MarkPlacement, TheLayoutScalesWithThePicture) {
    const auto centres = [](int scale) {
        std::vector<std::pair<double, double>> out;
        const int turned = 58 * scale;
        for (const CanvasPoint& at :
             TileOrigins(300 * scale, 200 * scale, 50 * scale, 10 * scale, turned, turned, 30, 15 * scale))
            out.emplace_back((at.X + turned / 2.0 - 150.0 * scale) / scale,
                             (at.Y + turned / 2.0 - 100.0 * scale) / scale);
        return out;
    };
    const auto one = centres(1), three = centres(3);
    int matched = 0;
    for (const auto& [x, y] : one)
        for (const auto& [x3, y3] : three) matched += std::abs(x - x3) <= 0.5 && std::abs(y - y3) <= 0.5;
    EXPECT_EQ(matched, static_cast<int>(one.size()));
    // Turned by 30 degrees anticlockwise: the copy one step along the row is up and to the right.
    EXPECT_NE(std::find_if(one.begin(), one.end(),
                           [](const auto& c) {
                               return std::abs(c.first - 65 * std::cos(std::numbers::pi / 6)) < 1 &&
                                      std::abs(c.second + 65 * std::sin(std::numbers::pi / 6)) < 1;
                           }),
              one.end());
}

}  // namespace
}  // namespace velquo
