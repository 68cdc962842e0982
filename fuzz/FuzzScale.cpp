// Fuzzes the row pipeline (decode, scaled decode, area averaging, encoding) at small targets.

#include <cstddef>
#include <cstdint>

#include "PictureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::ScaleAnything({data, size});
    return 0;
}
