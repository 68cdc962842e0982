#include "compress/AllowedProcessors.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

// The affinity mask and cgroups are Linux's; other systems tell neither here.
#if defined(__linux__)
#include <sched.h>
#endif

namespace velquo {

#if defined(__linux__)

namespace {

// The processors this process may run on (taskset, Slurm's and other schedulers' cpusets).
int AffinityProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

// The processors' worth of time a cgroup v2 CPU limit allows (a container's limit), or 0 for none.
int CpuQuota() {
    std::ifstream in("/sys/fs/cgroup/cpu.max");
    std::string quota;
    long long period = 0;
    if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
    const long long allowed = std::atoll(quota.c_str());
    return allowed > 0 ? static_cast<int>(std::max<long long>(1, (allowed + period - 1) / period)) : 0;
}

}  // namespace

int AllowedProcessors() {
    const int affinity = AffinityProcessors(), quota = CpuQuota();
    if (affinity > 0 && quota > 0) return std::min(affinity, quota);
    return std::max(affinity, quota);
}

#else

int AllowedProcessors() {
    return 0;
}

#endif

}  // namespace velquo
