#include "files/Paths.h"

namespace velquo {

bool IsPathSeparator(char c) {
    return c == '/';
}

}  // namespace velquo
