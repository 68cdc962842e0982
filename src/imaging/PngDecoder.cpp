// A whole PNG decoded into a raster, as stored.

#include "imaging/ImageDecoder.h"
#include "imaging/PngRowReader.h"
#include "imaging/WholeRaster.h"

namespace velquo {

Raster DecodePng(std::span<const uint8_t> bytes) {
    PngRowReader reader(bytes);
    return ReadWholeRaster(reader);
}

}  // namespace velquo
