#pragma once
// A run's watermark, picture or text, as it is drawn onto each of the run's pictures: sized for
// the picture, placed or tiled, the green key and the opacity applied.
//
// What one picture size needs (a resampled picture, a rendered text, their turned copies) is made
// once and kept for the pictures of the same size, so that a batch renders its text once per size,
// not once per picture. A Mark is shared by a run's workers; drawing is safe from several threads.

#include <memory>
#include <string>

#include "glyphs/FontCatalog.h"
#include "imaging/Raster.h"
#include "watermark/MarkOptions.h"

namespace velquo {

class Mark {
public:
    // A mark of options. A picture mark reads the picture at picturePath (UTF-8) when it is first
    // drawn; a plain one (MarkOptions::PlainPicture) reads it afresh for every picture, as the
    // watermark run always has. A text mark finds its fonts now, through catalog (the system's
    // when none is given), and fails with TextMarkError when its text cannot be drawn whole.
    Mark(const MarkOptions& options, const std::string& picturePath, FontCatalog* catalog = nullptr);
    ~Mark();
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

    const MarkOptions& Options() const;

    // Draws the mark onto canvas for position (1 right bottom, 2 right top, 3 left bottom, 4 left
    // top, 5 centre; any other value draws nothing), each pixel's alpha scaled by alphaScale. A
    // picture mark keeps pure green (0, 255, 0) out. previewScale is how much smaller than the
    // picture the canvas is (a preview's): a picture at its own size shrinks with it. Fails as
    // reading the picture fails (ImagingError).
    void DrawOn(Raster& canvas, int position, float alphaScale, double previewScale = 1.0);

    // The font files a text mark is drawn with, the chosen one first; none for a picture mark.
    std::vector<FontFile> FontsUsed() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace velquo
