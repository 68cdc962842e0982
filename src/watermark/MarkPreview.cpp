#include "watermark/MarkPreview.h"

#include <algorithm>

#include "exif/ViewerOrientation.h"
#include "files/Paths.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/geometry/Orientation.h"
#include "imaging/geometry/Stretch.h"
#include "watermark/WatermarkImage.h"

namespace velquo {

namespace {

PreviewPicture Fitted(Raster picture, int maxWidth, int maxHeight) {
    ComposeOverWhite(picture);
    const double scale = std::min({1.0, static_cast<double>(maxWidth) / picture.Width,
                                   static_cast<double>(maxHeight) / picture.Height});
    if (scale >= 1.0) return {std::move(picture), 1.0};
    const int width = std::max(1, static_cast<int>(picture.Width * scale + 0.5));
    const int height = std::max(1, static_cast<int>(picture.Height * scale + 0.5));
    return {StretchArea(picture, width, height), static_cast<double>(width) / picture.Width};
}

}  // namespace

PreviewPicture LoadPreviewPicture(const std::string& path, int maxWidth, int maxHeight) {
    const std::vector<uint8_t> bytes = ReadImageFile(PathFromUtf8(path));
    Raster picture = DecodeImage(bytes);
    if (const int orientation = ViewerOrientation(bytes); orientation != OrientationAsStored)
        picture = Oriented(picture, orientation);
    return Fitted(std::move(picture), maxWidth, maxHeight);
}

PreviewPicture SamplePreviewPicture(int maxWidth, int maxHeight) {
    const int width = std::max(4, std::min(maxWidth, maxHeight * 4 / 3));
    const int height = std::max(3, width * 3 / 4);
    Raster sample(width, height);
    const int horizon = height * 3 / 5;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t t = static_cast<uint32_t>(255 * y / height);
            sample.At(x, y) = y < horizon ? MakeArgb(255, 150 + t / 3, 190 + t / 5, 240)  // a light sky
                                          : MakeArgb(255, 60 + t / 6, 90 + t / 8, 50);    // dark ground
        }
    // It stands for a photo of 4000 pixels across, so a picture mark at its own size looks as
    // large as on such a photo.
    return {std::move(sample), width / 4000.0};
}

Raster PreviewWithMark(const PreviewPicture& picture, Mark& mark, int position, int opacityIndex) {
    Raster canvas = picture.Pixels;
    mark.DrawOn(canvas, position, WatermarkAlphaScale(opacityIndex), picture.Scale);
    ComposeOverWhite(canvas);
    return canvas;
}

}  // namespace velquo
