// A whole JPEG decoded into a raster, as stored.

#include "imaging/ImageDecoder.h"
#include "imaging/JpegRowReader.h"
#include "imaging/WholeRaster.h"

namespace velquo {

Raster DecodeJpeg(std::span<const uint8_t> bytes, DecodeNotes* notes) {
    JpegRowReader reader(bytes);
    Raster raster = ReadWholeRaster(reader);
    if (notes && reader.Warnings() > 0) notes->Damaged = true;
    return raster;
}

}  // namespace velquo
