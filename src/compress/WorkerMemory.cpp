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
        mallopt(M_ARENA_MAX, 1);
#endif
    });
}

}  // namespace velquo
