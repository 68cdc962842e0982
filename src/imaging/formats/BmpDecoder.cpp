// A whole BMP that BmpRowReader handles decoded into a raster, as stored.

#include "imaging/formats/BmpRowReader.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/WholeRaster.h"

namespace velquo {

Raster DecodeBmp(std::span<const uint8_t> bytes) {
    BmpRowReader reader(bytes);
    return ReadWholeRaster(reader);
}

}  // namespace velquo
