// A whole JPEG decoded into a raster, as stored.

#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/WholeRaster.h"

namespace velquo {

Raster DecodeJpeg(std::span<const uint8_t> bytes, DecodeNotes* notes) {
    JpegRowReader reader(bytes);
    Raster raster = ReadWholeRaster(reader);
    if (notes && reader.Warnings() > 0) notes->Damaged = true;
    return raster;
}

}  // namespace velquo
