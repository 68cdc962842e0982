#include "cli/Terminal.h"

#include <unistd.h>

namespace velquo {

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

}  // namespace velquo
