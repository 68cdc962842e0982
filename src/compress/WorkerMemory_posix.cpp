#include "compress/WorkerMemory.h"

#include <mutex>

// glibc's arenas; another C library keeps its own ways and is left to them.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "imaging/io/DecodeMemoryBudget.h"

namespace velquo {

void KeepWorkerMemoryReturnable() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        mallopt(M_ARENA_MAX, 1);
#endif
    });
}

void PrepareWorkerMemory(uint64_t neededSoon) {
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
    if (mallinfo2().fordblks + neededSoon > DecodeMemoryBudget::SharedBytes) malloc_trim(0);
#else
    (void)neededSoon;
#endif
}

}  // namespace velquo
