#pragma once
// One watermarked picture.

#include <string>

#include "imaging/colour/ColourPlan.h"
#include "imaging/formats/DecodeNotes.h"
#include "watermark/Mark.h"

namespace velquo {

// The factor on the watermark's alpha for an opacity index (0 = 100 %, 1 = 90 %, … 9 = 10 %):
// 1 − index / 10, worked out in extended precision and then stored as a float, so that index 9
// gives exactly 0.1f (in float arithmetic 1 − 0.9 would be 0.100000024f).
float WatermarkAlphaScale(int opacityIndex);

// Decodes the source and the watermark (paths in UTF-8), turns the source upright as a viewer shows
// it (by its EXIF orientation, see ViewerOrientation; a source without one keeps its pixels as
// stored), draws it onto a fresh transparent canvas of its size, draws the whole watermark unscaled
// over it at position (see WatermarkOrigin; any other value draws no watermark) with pure green
// (0, 255, 0) keyed out and its alpha scaled by WatermarkAlphaScale(opacityIndex), composes the
// canvas over white and writes it as JPEG of quality 100 with a density of 72 × 72 dots per inch,
// whatever outputPath's extension. Of the source's metadata only its colour profile is carried: an
// RGB profile goes into the output with the pixels as decoded, other profiles are rendered into
// sRGB, and with RenderToSrgb every tagged source is rendered and no profile written (ColourPlan).
// The watermark's own pixels are drawn as decoded, turned upright by its own EXIF orientation.
//
// Fails with ImagingError ("Gdiplus Error: FileNotFound", "UnknownImageFormat", "OutOfMemory",
// "InvalidParameter" for a picture too wide for JPEG, "Win32Error" when the output cannot be
// written, ...). The output is replaced in one step, so on failure it is left as it was. A damaged
// source that still decoded is written and told through sourceNotes, when given.
void WatermarkImage(const std::string& sourcePath, const std::string& watermarkPath,
                    const std::string& outputPath, int opacityIndex, int position,
                    ProfileHandling profiles = ProfileHandling::Carry, DecodeNotes* sourceNotes = nullptr);

// The same with any mark (Mark::DrawOn) in place of the plain watermark picture.
void WatermarkImage(const std::string& sourcePath, Mark& mark, const std::string& outputPath,
                    int opacityIndex, int position, ProfileHandling profiles = ProfileHandling::Carry,
                    DecodeNotes* sourceNotes = nullptr);

}  // namespace velquo
