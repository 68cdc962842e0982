// Fuzzes TIFF files through libtiff, a band of rows at a time.

#include <cstddef>
#include <cstdint>

#include "NewerFormatChecks.h"
#include "imaging/formats/TiffRowReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::CheckNewerFormat<velquo::TiffRowReader>({data, size});
    return 0;
}
