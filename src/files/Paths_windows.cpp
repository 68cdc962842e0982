#include "files/Paths.h"

namespace velquo {

// Either slash, and the colon after a drive letter ("C:name" is "name" in C:'s current folder).
bool IsPathSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

}  // namespace velquo
