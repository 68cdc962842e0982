// Fuzzes HEIF and AVIF files through libheif; the container probe for a rotation too.

#include <cstddef>
#include <cstdint>

#include "NewerFormatChecks.h"
#include "imaging/HeifRowReader.h"
#include "imaging/HeifTransforms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::CheckNewerFormat<velquo::HeifRowReader>({data, size});
    (void)velquo::HeifPrimaryItemIsTransformed(velquo::MemoryByteSource({data, size}));
    return 0;
}
