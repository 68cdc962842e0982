// Fuzzes picture decoding by content: JPEG through jpeglib, PNG through the libpng row reader,
// BMP through our row reader.

#include <cstddef>
#include <cstdint>

#include "PictureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::DecodeAnything({data, size});
    return 0;
}
