// Fuzzes the JPEG section scan, the EXIF walk, the size update and the rewrite from whole files.

#include <cstddef>
#include <cstdint>

#include "ExifChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::ScanUpdateAndRewrite({data, size});
    return 0;
}
