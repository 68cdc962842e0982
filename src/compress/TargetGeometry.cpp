#include "compress/TargetGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "compress/FitSize.h"

namespace velquo {

namespace {

// side / shrink, rounded half up, at least one pixel.
int32_t Shrunk(int32_t side, double shrink) {
    const double scaled = std::floor(side / shrink + 0.5);
    return static_cast<int32_t>(std::clamp(scaled, 1.0, 2147483647.0));
}

TargetGeometry Whole(int32_t width, int32_t height) {
    return {width, height, 0, 0, width, height};
}

TargetGeometry FromFitSize(const SizeRequest& request, int32_t width, int32_t height) {
    int32_t w = width, h = height;
    FitSize(request.Mode, request.Value, w, h);
    if (request.NoEnlarge && (w > width || h > height)) return Whole(width, height);
    return Whole(w, h);
}

}  // namespace

TargetGeometry TargetFor(const SizeRequest& request, int32_t width, int32_t height) {
    if (!IsBoxSizing(request.Mode)) return FromFitSize(request, width, height);

    // The box against the stored rows; a side without a box (0) needs no shrinking.
    int32_t boxWidth = request.Value, boxHeight = request.BoxHeight;
    if (request.Mode == Sizing::Width) boxHeight = 0;
    if (request.Mode == Sizing::Height) boxWidth = 0, boxHeight = request.Value;
    if (request.QuarterTurn) std::swap(boxWidth, boxHeight);
    const double widthShrink = boxWidth > 0 ? static_cast<double>(width) / boxWidth : 0;
    const double heightShrink = boxHeight > 0 ? static_cast<double>(height) / boxHeight : 0;

    // Fit: the side that needs the most shrinking sets it (a side without a box needs none);
    // fill: the one that needs the least, so that the box is covered.
    double shrink = request.Mode == Sizing::Fill ? std::min(widthShrink, heightShrink)
                                                 : std::max(widthShrink, heightShrink);
    if (request.NoEnlarge) shrink = std::max(shrink, 1.0);
    if (request.Mode != Sizing::Fill) return Whole(Shrunk(width, shrink), Shrunk(height, shrink));

    TargetGeometry geometry = Whole(Shrunk(width, shrink), Shrunk(height, shrink));
    if (!request.NoEnlarge) {
        // ImageMagick's cover: the larger scale as a factor, rounded half up.
        const double scale =
            std::max(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
        geometry = Whole(std::max(boxWidth, static_cast<int32_t>(std::floor(width * scale + 0.5))),
                         std::max(boxHeight, static_cast<int32_t>(std::floor(height * scale + 0.5))));
    }
    geometry.CropWidth = std::min(boxWidth, geometry.Width);
    geometry.CropHeight = std::min(boxHeight, geometry.Height);
    geometry.CropLeft = (geometry.Width - geometry.CropWidth) / 2;
    geometry.CropTop = (geometry.Height - geometry.CropHeight) / 2;
    return geometry;
}

}  // namespace velquo
