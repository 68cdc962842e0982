#include "watermark/MarkPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/geometry/AngleTrig.h"

namespace velquo {

int PercentOfLength(int percent, int length) {
    return static_cast<int>((int64_t{percent} * length + 50) / 100);
}

std::optional<CanvasPoint> MarginedOrigin(int position, int pictureWidth, int pictureHeight, int markWidth,
                                          int markHeight, int margin) {
    std::optional<CanvasPoint> origin =
        WatermarkOrigin(position, pictureWidth, pictureHeight, markWidth, markHeight);
    if (!origin || position < 1 || position > 4) return origin;
    origin->X += position <= 2 ? -margin : margin;
    origin->Y += position == 1 || position == 3 ? -margin : margin;
    return origin;
}

TextAlign AlignFor(int position, bool tile) {
    if (tile) return TextAlign::Centre;
    if (position == 1 || position == 2) return TextAlign::Right;
    if (position == 3 || position == 4) return TextAlign::Left;
    return TextAlign::Centre;
}

MarkSize FittedMarkSize(int percent, int pictureWidth, int markWidth, int markHeight) {
    const int width = std::max(1, PercentOfLength(percent, pictureWidth));
    const int64_t height = (int64_t{markHeight} * width * 2 + markWidth) / (int64_t{markWidth} * 2);
    return {width, static_cast<int>(std::clamp<int64_t>(height, 1, int64_t{1} << 30))};
}

std::vector<CanvasPoint> TileOrigins(int pictureWidth, int pictureHeight, int markWidth, int markHeight,
                                     int turnedWidth, int turnedHeight, double degrees, int gap) {
    std::vector<CanvasPoint> origins;
    const SinCos turn = SinCosOfDegrees(degrees);
    const double along = static_cast<double>(markWidth) + gap, across = static_cast<double>(markHeight) + gap;
    // Along the turned rows and across them, in picture coordinates (y downwards).
    const double rowX = turn.Cos, rowY = -turn.Sin, downX = turn.Sin, downY = turn.Cos;
    const double centreX = pictureWidth / 2.0, centreY = pictureHeight / 2.0;
    // Far enough out that every copy touching the picture is among them.
    const auto halfDiagonal = [](double width, double height) {
        return std::sqrt(width * width + height * height) / 2;
    };
    const double reach = halfDiagonal(pictureWidth, pictureHeight) + halfDiagonal(turnedWidth, turnedHeight);
    const int rows = static_cast<int>(std::ceil(reach / across)) + 1;
    const int columns = static_cast<int>(std::ceil(reach / along)) + 1;
    for (int j = -rows; j <= rows; ++j) {
        const double shift = (j & 1) != 0 ? along / 2 : 0.0;
        for (int i = -columns; i <= columns; ++i) {
            const double a = i * along + shift, b = j * across;
            const double x = centreX + a * rowX + b * downX;
            const double y = centreY + a * rowY + b * downY;
            const int left = static_cast<int>(std::floor(x - turnedWidth / 2.0 + 0.5));
            const int top = static_cast<int>(std::floor(y - turnedHeight / 2.0 + 0.5));
            if (left >= pictureWidth || top >= pictureHeight || left + turnedWidth <= 0 ||
                top + turnedHeight <= 0)
                continue;
            origins.push_back({left, top});
        }
    }
    std::sort(origins.begin(), origins.end(),
              [](const CanvasPoint& a, const CanvasPoint& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    return origins;
}

}  // namespace velquo
