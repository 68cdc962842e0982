#include "cli/Terminal.h"

#include <io.h>

namespace velquo {

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

}  // namespace velquo
