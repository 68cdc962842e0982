#pragma once
// Area-averaging stretch: every target pixel is the coverage-weighted mean of the source pixels
// under it, so shrinking never drops detail into aliasing and one-pixel stripes halve to grey.

#include "imaging/Raster.h"

namespace velquo {

// source scaled to width × height. The source is taken as opaque (compose it over white first);
// the result is opaque. Channels are rounded to the nearest level.
Raster StretchArea(const Raster& source, int width, int height);

}  // namespace velquo
