// A whole PNG decoded into a raster, as stored.

#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/PngRowReader.h"
#include "imaging/formats/WholeRaster.h"

namespace velquo {

Raster DecodePng(std::span<const uint8_t> bytes) {
    PngRowReader reader(bytes);
    return ReadWholeRaster(reader);
}

}  // namespace velquo
