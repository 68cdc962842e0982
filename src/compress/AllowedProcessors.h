#pragma once
// How many processors a scheduler lets this process use, where fewer than the machine has
// (AllowedProcessors_posix.cpp, AllowedProcessors_windows.cpp).

namespace velquo {

// The smallest of the processors this process may run on (an affinity mask: taskset, a cpuset)
// and a container's CPU time limit in processors; 0 when the system tells neither.
int AllowedProcessors();

}  // namespace velquo
