// Fuzzes HEIF and AVIF files through libheif; our own look at the container (ReadHeifContainerFacts) too.

#include <cstddef>
#include <cstdint>

#include "NewerFormatChecks.h"
#include "imaging/formats/HeifContainer.h"
#include "imaging/formats/HeifRowReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::CheckNewerFormat<velquo::HeifRowReader>({data, size});
    (void)velquo::ReadHeifContainerFacts(velquo::MemoryByteSource({data, size}));
    return 0;
}
