#include "watermark/WatermarkPosition.h"

namespace velquo {

std::optional<Point> WatermarkOrigin(int position, int pictureWidth, int pictureHeight, int markWidth,
                                     int markHeight) {
    const int right = pictureWidth - markWidth;
    const int bottom = pictureHeight - markHeight;
    switch (position) {
        case 1: return Point{right, bottom};
        case 2: return Point{right, 0};
        case 3: return Point{0, bottom};
        case 4: return Point{0, 0};
        case 5: return Point{pictureWidth / 2 - markWidth / 2, pictureHeight / 2 - markHeight / 2};
        default: return std::nullopt;
    }
}

}  // namespace velquo
