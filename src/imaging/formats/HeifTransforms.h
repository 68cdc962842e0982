#pragma once
// The rotation, mirroring and cropping a HEIF container declares for its primary image, applied to
// the decoded rows here where libheif cannot apply them itself (it refuses to mirror a picture of
// more than 8 bits a sample). Each property acts on what the ones before it made, in the order
// the container lists them.

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/formats/HeifContainer.h"
#include "imaging/Raster.h"

namespace velquo {

// The picture as the container shows it: stored with every transform applied in turn. A clean
// aperture is cut off where it reaches outside the picture; one wholly outside it fails with
// ImagingError(GenericError).
Raster ApplyHeifTransforms(Raster stored, std::span<const HeifTransform> transforms);

struct HeifRegion {
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// What a clean aperture keeps of a picture of width x height, its edges placed and rounded as
// libheif places them (and so as heif-convert shows the picture): the left edge rounded towards
// zero, the others to the nearest pixel, whatever reaches outside the picture cut off. Nothing
// when it lies wholly outside.
std::optional<HeifRegion> CleanAperture(int64_t width, int64_t height, const HeifTransform& crop);

// The size of the picture the container shows, the stored size with the transforms applied in turn
// as ApplyHeifTransforms applies them; nothing when a clean aperture lies wholly outside.
std::optional<HeifRegion> ShownHeifSize(int64_t storedWidth, int64_t storedHeight,
                                        std::span<const HeifTransform> transforms);

}  // namespace velquo
