#include "imaging/geometry/Orientation.h"

namespace velquo {

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

Raster Oriented(const Raster& stored, int orientation) {
    if (orientation < 2 || orientation > 8) return stored;
    const int w = stored.Width, h = stored.Height;
    Raster shown = SwapsSides(orientation) ? Raster(h, w) : Raster(w, h);
    for (int y = 0; y < shown.Height; ++y) {
        uint32_t* row = shown.Row(y);
        for (int x = 0; x < shown.Width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
                default: break;
            }
            row[x] = stored.At(sx, sy);
        }
    }
    return shown;
}

}  // namespace velquo
