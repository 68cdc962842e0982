#include "imaging/formats/JpegWriter.h"

namespace velquo {

std::vector<uint8_t> EncodeJpeg(const Raster& raster, const JpegSettings& settings,
                                std::span<const uint8_t> iccProfile) {
    JpegRowWriter writer(raster.Width, raster.Height, settings, iccProfile);
    for (int y = 0; y < raster.Height; ++y) writer.WriteRow(raster.Row(y));
    return writer.Finish();
}

}  // namespace velquo
