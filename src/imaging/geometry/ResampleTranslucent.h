#pragma once
// Resizing a picture with alpha, such as a watermark, to any size.

#include "imaging/Raster.h"

namespace velquo {

// raster (straight alpha) at width × height, each direction on its own: where it shrinks, every
// target pixel is the coverage-weighted mean of the source pixels under it (area averaging, as
// StretchArea does for opaque pictures); where it grows, a smooth cubic (Mitchell–Netravali,
// B = C = 1/3, which neither rings visibly nor blurs much). Channels are weighed premultiplied by
// their alpha, so a transparent pixel's colour never tints its neighbours' edges.
Raster ResampleTranslucent(const Raster& raster, int width, int height);

}  // namespace velquo
