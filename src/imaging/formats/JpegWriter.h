#pragma once

#include <cstdint>
#include <vector>

#include "imaging/formats/JpegRowWriter.h"
#include "imaging/Raster.h"

namespace velquo {

// A whole raster through JpegRowWriter, with iccProfile when not empty. Fails with
// ImagingError(InvalidParameter) for an empty raster.
std::vector<uint8_t> EncodeJpeg(const Raster& raster, const JpegSettings& settings,
                                std::span<const uint8_t> iccProfile = {});

}  // namespace velquo
