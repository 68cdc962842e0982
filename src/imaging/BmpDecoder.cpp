// A whole uncompressed BMP decoded into a raster, as stored.

#include "imaging/BmpRowReader.h"
#include "imaging/ImageDecoder.h"

namespace velquo {

Raster DecodeBmp(std::span<const uint8_t> bytes) {
    BmpRowReader reader(bytes);
    Raster raster(reader.Width(), reader.Height());
    for (int y = 0; y < raster.Height; ++y) reader.ReadRow(raster.Row(y));
    return raster;
}

}  // namespace velquo
