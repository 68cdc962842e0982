// Fuzzes WebP files through libwebp, stills and animations.

#include <cstddef>
#include <cstdint>

#include "NewerFormatChecks.h"
#include "imaging/formats/WebpRowReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::CheckNewerFormat<velquo::WebpRowReader>({data, size});
    return 0;
}
