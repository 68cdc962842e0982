#include "cli/ProgramArguments.h"

namespace velquo {

// The words as the system passed them: file names are bytes here, UTF-8 by convention.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace velquo
