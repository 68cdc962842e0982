#pragma once
// Where the watermark goes on the picture.

#include <optional>

namespace velquo {

struct CanvasPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// The watermark's top-left corner for position 1 (right bottom), 2 (right top), 3 (left bottom),
// 4 (left top) or 5 (centre), given the picture's size W × H and the watermark's w × h. Corners
// align the watermark's edges with the picture's, so a watermark larger than the picture gets
// negative coordinates. The centre halves each size on its own, truncating: (W / 2) − (w / 2),
// which for W = 100, w = 11 is 45 where (W − w) / 2 would be 44. Any other position has no
// place: nothing is drawn.
std::optional<CanvasPoint> WatermarkOrigin(int position, int pictureWidth, int pictureHeight, int markWidth,
                                           int markHeight);

}  // namespace velquo
