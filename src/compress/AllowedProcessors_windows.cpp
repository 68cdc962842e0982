#include "compress/AllowedProcessors.h"

#include <windows.h>

#include <bit>

namespace velquo {

// The processors of the process's affinity mask (start /affinity, a job object's limit).
int AllowedProcessors() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    return std::popcount(static_cast<unsigned long long>(process));
}

}  // namespace velquo
