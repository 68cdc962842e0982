// Fuzzes the edition-tag reader (the executable's last 257 bytes) and its URL decoding.

#include <cstddef>
#include <cstdint>

#include "TextChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::ReadEditionTag({data, size});
    return 0;
}
