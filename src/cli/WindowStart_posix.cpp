#include <cstdio>

#include "cli/WindowStart.h"

namespace velquo {

// A build without Qt has no window to start.
int StartWindowProgram() {
    std::fputs("velquo: this build has no window; give a command (velquo --help)\n", stderr);
    return 2;
}

}  // namespace velquo
