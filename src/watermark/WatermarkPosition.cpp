#include "watermark/WatermarkPosition.h"

namespace velquo {

std::optional<CanvasPoint> WatermarkOrigin(int position, int pictureWidth, int pictureHeight, int markWidth,
                                           int markHeight) {
    const int right = pictureWidth - markWidth;
    const int bottom = pictureHeight - markHeight;
    switch (position) {
        case 1: return CanvasPoint{right, bottom};
        case 2: return CanvasPoint{right, 0};
        case 3: return CanvasPoint{0, bottom};
        case 4: return CanvasPoint{0, 0};
        case 5: return CanvasPoint{pictureWidth / 2 - markWidth / 2, pictureHeight / 2 - markHeight / 2};
        default: return std::nullopt;
    }
}

}  // namespace velquo
