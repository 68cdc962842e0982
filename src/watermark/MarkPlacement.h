#pragma once
// Where a mark's copies go on a picture, beyond the five places of WatermarkOrigin: margins, the
// size that follows the picture's, and the tiling.

#include <vector>

#include "glyphs/TextStyle.h"
#include "watermark/WatermarkPosition.h"

namespace velquo {

// percent of length, rounded to the nearest whole pixel (halves up).
int PercentOfLength(int percent, int length);

// WatermarkOrigin with the corner positions (1 to 4) moved margin pixels in from both edges they
// touch; the centre and the other positions as WatermarkOrigin has them.
std::optional<CanvasPoint> MarginedOrigin(int position, int pictureWidth, int pictureHeight, int markWidth,
                                          int markHeight, int margin);

// How a text's lines line up for a position: flush right on the right, flush left on the left,
// centred in the centre (and for tiles).
TextAlign AlignFor(int position, bool tile);

// The size a picture mark of markWidth × markHeight is drawn at so that its width is percent of
// pictureWidth, its sides in proportion; at least 1 × 1.
struct MarkSize {
    int Width = 0;
    int Height = 0;
};
MarkSize FittedMarkSize(int percent, int pictureWidth, int markWidth, int markHeight);

// The tiling of copies of a mark of markWidth × markHeight over a picture: the copies' centres on
// a lattice turned anticlockwise by degrees, markWidth + gap apart along the turned rows and
// markHeight + gap apart across them, every other row shifted by half a step, one copy centred on
// the picture's centre. Returns the top-left corners at which a copy turned into a raster of
// turnedWidth × turnedHeight (its centre at the raster's centre) is drawn, for every copy that
// touches the picture, from the top.
std::vector<CanvasPoint> TileOrigins(int pictureWidth, int pictureHeight, int markWidth, int markHeight,
                                     int turnedWidth, int turnedHeight, double degrees, int gap);

}  // namespace velquo
