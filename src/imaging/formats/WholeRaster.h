#pragma once
// Every row of a row reader (JPEG, PNG, BMP) in one raster, for the callers that need the whole
// picture at once.

#include "imaging/Raster.h"

namespace velquo {

template <typename RowReader>
Raster ReadWholeRaster(RowReader& reader) {
    Raster raster(reader.Width(), reader.Height());
    for (int y = 0; y < raster.Height; ++y) reader.ReadRow(raster.Row(y));
    return raster;
}

}  // namespace velquo
