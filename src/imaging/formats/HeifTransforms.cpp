#include "imaging/formats/HeifTransforms.h"

#include <algorithm>
#include <cmath>

#include "imaging/geometry/Orientation.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

// The orientation (as the EXIF tag numbers them) that turns a picture anticlockwise by quarter turns.
int TurnedAnticlockwise(int quarterTurns) {
    constexpr int ByQuarters[4] = {1, 8, 3, 6};
    return ByQuarters[quarterTurns & 3];
}

// 'imir' axis 0 exchanges top and bottom (orientation 4), axis 1 left and right (orientation 2).
int Mirrored(int axis) {
    return axis == 0 ? 4 : 2;
}

long double Fraction(const HeifTransform& crop, int i) {
    return static_cast<long double>(crop.Numerators[i]) / static_cast<long double>(crop.Denominators[i]);
}

// The clean aperture of a picture; only an aperture wholly outside it fails.
Raster Cropped(const Raster& picture, const HeifTransform& crop) {
    const std::optional<HeifRegion> kept = CleanAperture(picture.Width, picture.Height, crop);
    if (!kept) throw ImagingError(Status::GenericError, "HEIF: the clean aperture lies outside the picture");
    Raster inside(static_cast<int>(kept->Width), static_cast<int>(kept->Height));
    for (int y = 0; y < inside.Height; ++y) {
        const uint32_t* from = picture.Row(static_cast<int>(kept->Top) + y) + kept->Left;
        std::copy(from, from + inside.Width, inside.Row(y));
    }
    return inside;
}

}  // namespace

std::optional<HeifRegion> CleanAperture(int64_t pictureWidth, int64_t pictureHeight, const HeifTransform& crop) {
    const long double width = Fraction(crop, 0), height = Fraction(crop, 1);
    const long double left = std::trunc(Fraction(crop, 2) + (pictureWidth - 1) / 2.0L - (width - 1) / 2.0L);
    const long double top =
        std::trunc(Fraction(crop, 3) + (pictureHeight - 1) / 2.0L - (height - 1) / 2.0L + 0.5L);
    const long double right = std::trunc(width - 1 + left + 0.5L);
    const long double bottom = std::trunc(height - 1 + top + 0.5L);
    const long double x0 = std::max(left, 0.0L), y0 = std::max(top, 0.0L);
    const long double x1 = std::min<long double>(right, pictureWidth - 1);
    const long double y1 = std::min<long double>(bottom, pictureHeight - 1);
    if (!(x0 <= x1 && y0 <= y1)) return std::nullopt;
    return HeifRegion{static_cast<int64_t>(x0), static_cast<int64_t>(y0), static_cast<int64_t>(x1 - x0) + 1,
                      static_cast<int64_t>(y1 - y0) + 1};
}

std::optional<HeifRegion> ShownHeifSize(int64_t storedWidth, int64_t storedHeight,
                                        std::span<const HeifTransform> transforms) {
    HeifRegion shown{0, 0, storedWidth, storedHeight};
    for (const HeifTransform& transform : transforms) {
        if (transform.Type == HeifTransform::Kind::Rotate && (transform.QuarterTurns & 1) != 0)
            std::swap(shown.Width, shown.Height);
        if (transform.Type != HeifTransform::Kind::Crop) continue;
        const std::optional<HeifRegion> kept = CleanAperture(shown.Width, shown.Height, transform);
        if (!kept) return std::nullopt;
        shown.Width = kept->Width;
        shown.Height = kept->Height;
    }
    return shown;
}

Raster ApplyHeifTransforms(Raster stored, std::span<const HeifTransform> transforms) {
    Raster picture = std::move(stored);
    for (const HeifTransform& transform : transforms) {
        switch (transform.Type) {
            case HeifTransform::Kind::Rotate:
                if ((transform.QuarterTurns & 3) != 0)
                    picture = Oriented(picture, TurnedAnticlockwise(transform.QuarterTurns));
                break;
            case HeifTransform::Kind::Mirror: picture = Oriented(picture, Mirrored(transform.Axis)); break;
            case HeifTransform::Kind::Crop: picture = Cropped(picture, transform); break;
        }
    }
    return picture;
}

}  // namespace velquo
