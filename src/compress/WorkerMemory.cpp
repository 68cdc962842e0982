#include "compress/WorkerMemory.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velquo {

void KeepWorkerMemoryReturnable() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // A fixed threshold also turns off glibc's raising of it.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    });
}

}  // namespace velquo
