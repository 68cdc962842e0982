// Fuzzes the parsing of list lines and their renumbering after a deletion.

#include <cstddef>
#include <cstdint>

#include "TextChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::RenumberLines({data, size});
    return 0;
}
