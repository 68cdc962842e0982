#pragma once
// Where a picture's pixels end up: the size it is scaled to and, for a box it must fill exactly,
// the part of that kept.
//
// Percent and the longer side are FitSize's (extended precision, ties to even). The sizes a box
// asks for follow the usual thumbnailers' arithmetic, so that a width, a height or a box gives the
// pixel sizes vipsthumbnail gives: the shrink is source side / box side in doubles, each side
// becomes side / shrink rounded half up (2448 / (4352 / 3000) = 1687.4999… gives 1687), and never
// less than one pixel. A box to fill is
// covered (the larger of the two scales, as ImageMagick's "WxH^") and its centre cut out, the odd
// pixel of a margin going to the right and the bottom.
//
// A box means the picture as it is shown: for a picture its EXIF turns by a quarter (orientations
// 5 to 8) the box's sides are swapped against the stored rows, so that "--fit 1920x1080" gives a
// phone's portrait photo 810 × 1080 pixels as a viewer shows it.

#include <cstdint>

#include "compress/Sizing.h"

namespace velquo {

struct SizeRequest {
    Sizing Mode = Sizing::Percent;
    int32_t Value = 50;        // per cent, or pixels (the box's width for Fit and Fill)
    int32_t BoxHeight = 0;     // the box's height, for Fit and Fill; else not read
    bool NoEnlarge = false;    // a picture already within the size keeps its own
    bool QuarterTurn = false;  // the picture is shown turned by a quarter (EXIF orientation 5 to 8)
};

struct TargetGeometry {
    int32_t Width = 0, Height = 0;  // the size the picture is scaled to
    // The part of the scaled picture written out; the whole of it unless a box is filled.
    int32_t CropLeft = 0, CropTop = 0, CropWidth = 0, CropHeight = 0;

    bool Crops() const { return CropWidth != Width || CropHeight != Height; }
};

// The geometry for a source of width × height. Throws FloatingPointError as FitSize does (modes 1
// and 2); the new modes take only sizes of at least one pixel, which the front ends check.
TargetGeometry TargetFor(const SizeRequest& request, int32_t width, int32_t height);

}  // namespace velquo
