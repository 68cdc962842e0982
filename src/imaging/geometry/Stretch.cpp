#include "imaging/geometry/Stretch.h"

#include <algorithm>

#include "imaging/geometry/AreaAverager.h"

namespace velquo {

Raster StretchArea(const Raster& source, int width, int height) {
    Raster target(width, height);
    int y = 0;
    AreaAverager averager(source.Width, source.Height, width, height,
                          [&](const uint32_t* row) { std::copy_n(row, width, target.Row(y++)); });
    for (int sourceRow = 0; sourceRow < source.Height; ++sourceRow) averager.PushRow(source.Row(sourceRow));
    return target;
}

}  // namespace velquo
