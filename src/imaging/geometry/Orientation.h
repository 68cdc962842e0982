#pragma once
// The eight orientations of the TIFF and EXIF Orientation tag: how the stored rows are turned or
// mirrored to show the picture upright.

#include "imaging/Raster.h"

namespace velquo {

// 1 as stored, 2 mirrored left to right, 3 turned 180°, 4 mirrored top to bottom, 5 mirrored
// about the top-left diagonal, 6 turned 90° clockwise, 7 mirrored about the top-right diagonal,
// 8 turned 90° anticlockwise. Orientations 5 to 8 swap width and height.
enum { OrientationAsStored = 1 };

bool SwapsSides(int orientation);

// The picture as it is shown: stored turned as orientation says. Any value outside 1..8 counts as 1.
Raster Oriented(const Raster& stored, int orientation);

}  // namespace velquo
