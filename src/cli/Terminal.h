#pragma once
// The console the command line writes to (Terminal_posix.cpp, Terminal_windows.cpp).

#include <cstdio>

namespace velquo {

// Whether stream goes to a terminal, where a progress bar may be redrawn in place.
bool IsTerminal(std::FILE* stream);

}  // namespace velquo
