#pragma once
// Drawing one raster onto another: unscaled, clipped to the canvas, source over.

#include "imaging/geometry/ImageAttributes.h"
#include "imaging/Raster.h"

namespace velquo {

// Draws the whole of image with its top-left corner at (x, y) of canvas; whatever falls outside
// the canvas is clipped, so any position is valid, including ones that leave nothing to draw.
// Each pixel passes through attributes (colour key, then alpha scale) and is composed onto the
// canvas with the straight-alpha "over" rule:
//   a = as + ad (1 - as),  c = (cs as + cd ad (1 - as)) / a   (c = 0 where a = 0),
// every result rounded to the nearest level. Over an opaque pixel this is the plain mix
// cs as + cd (1 - as); over a transparent one it copies the drawn pixel.
void DrawImage(Raster& canvas, const Raster& image, int x, int y, const ImageAttributes& attributes = {});

}  // namespace velquo
