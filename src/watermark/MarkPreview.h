#pragma once
// A small picture of what the watermark run will make of a picture, for the window to show
// before a batch is started.

#include <string>

#include "imaging/Raster.h"
#include "watermark/Mark.h"

namespace velquo {

struct PreviewPicture {
    Raster Pixels;       // upright, opaque, within the size asked for
    double Scale = 1.0;  // its size over the picture's
};

// The picture at path (UTF-8) as the run reads it (upright by its EXIF orientation, composed over
// white), reduced by area averaging to fit within maxWidth × maxHeight (never enlarged). Fails as
// decoding fails (ImagingError).
PreviewPicture LoadPreviewPicture(const std::string& path, int maxWidth, int maxHeight);

// A stand-in for when no picture is listed: a landscape of maxWidth × maxHeight at most, 4:3,
// sky over ground, light and dark parts both, so that any mark shows on it; it stands for a photo
// 4000 pixels wide.
PreviewPicture SamplePreviewPicture(int maxWidth, int maxHeight);

// picture with mark drawn as the run draws it, at position (1 to 5) and opacity index (0 = 100 %
// … 9 = 10 %), scaled with the preview.
Raster PreviewWithMark(const PreviewPicture& picture, Mark& mark, int position, int opacityIndex);

}  // namespace velquo
