// A whole BMP that BmpRowReader handles decoded into a raster, as stored.

#include "imaging/BmpRowReader.h"
#include "imaging/ImageDecoder.h"
#include "imaging/WholeRaster.h"

namespace velquo {

Raster DecodeBmp(std::span<const uint8_t> bytes) {
    BmpRowReader reader(bytes);
    return ReadWholeRaster(reader);
}

}  // namespace velquo
