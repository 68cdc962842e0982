// A whole PNG decoded into a raster, as stored.

#include "imaging/ImageDecoder.h"
#include "imaging/PngRowReader.h"

namespace velquo {

Raster DecodePng(std::span<const uint8_t> bytes) {
    PngRowReader reader(bytes);
    Raster raster(reader.Width(), reader.Height());
    for (int y = 0; y < raster.Height; ++y) reader.ReadRow(raster.Row(y));
    return raster;
}

}  // namespace velquo
