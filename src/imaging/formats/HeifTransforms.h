#pragma once
// The rotation, mirroring and cropping a HEIF container declares for its primary image, applied to
// the decoded rows here where libheif cannot apply them itself (it refuses to mirror a picture of
// more than 8 bits a sample). Each property acts on what the ones before it made, in the order
// the container lists them.

#include <span>

#include "imaging/formats/HeifContainer.h"
#include "imaging/Raster.h"

namespace velquo {

// The picture as the container shows it: stored with every transform applied in turn. A clean
// aperture is cut off where it reaches outside the picture; one wholly outside it fails with
// ImagingError(GenericError).
Raster ApplyHeifTransforms(Raster stored, std::span<const HeifTransform> transforms);

}  // namespace velquo
