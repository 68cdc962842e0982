#pragma once
// Turning a picture with alpha by any angle.

#include "imaging/Raster.h"

namespace velquo {

// raster (straight alpha) turned anticlockwise as seen on screen by degrees about its centre, in
// the smallest raster that holds it whole: its centre falls on the result's centre, and what
// lies outside the turned picture is transparent. Each pixel is sampled bilinearly between the
// four source pixels around it, weighed premultiplied by their alpha. A multiple of 360 degrees
// gives raster unchanged.
Raster Rotated(const Raster& raster, double degrees);

}  // namespace velquo
