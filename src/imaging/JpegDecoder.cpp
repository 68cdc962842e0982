// A whole JPEG decoded into a raster, as stored.

#include "imaging/ImageDecoder.h"
#include "imaging/JpegRowReader.h"

namespace velquo {

Raster DecodeJpeg(std::span<const uint8_t> bytes, DecodeNotes* notes) {
    JpegRowReader reader(bytes);
    Raster raster(reader.Width(), reader.Height());
    for (int y = 0; y < raster.Height; ++y) reader.ReadRow(raster.Row(y));
    if (notes && reader.Warnings() > 0) notes->Damaged = true;
    return raster;
}

}  // namespace velquo
