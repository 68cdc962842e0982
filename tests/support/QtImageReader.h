#pragma once
// Qt's own PNG and BMP readers, the oracle the row readers are checked against: the program
// decoded those formats through them before it had readers of its own.

#include <cstdint>
#include <span>

#include "imaging/formats/DecodeNotes.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/Raster.h"

namespace velquo {

// The picture as Qt's reader gives it, in 0xAARRGGBB words; ImagingError as the program's readers
// would fail it (GenericError, or OutOfMemory for a size beyond the raster budget).
Raster DecodeWithQt(std::span<const uint8_t> bytes, ImageFormat format, DecodeNotes* notes = nullptr);

}  // namespace velquo
