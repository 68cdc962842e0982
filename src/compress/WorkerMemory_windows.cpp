#include "compress/WorkerMemory.h"

namespace velquo {

// Windows' heap is one for all threads, and it gives a freed block of more than about half a
// megabyte (the decoders' large buffers) straight back to the system: nothing to arrange or trim.
void KeepWorkerMemoryReturnable() {}

void PrepareWorkerMemory(uint64_t) {}

}  // namespace velquo
