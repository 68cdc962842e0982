#include "cli/Terminal.h"

#include <unistd.h>

namespace velquo {

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

// A terminal here takes UTF-8 and the control sequences as they are.
void PrepareConsole() {}

}  // namespace velquo
