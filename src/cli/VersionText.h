#pragma once
// What `velquo --version --verbose` prints beyond the version: the program's licence and the
// libraries it is built with, each with its version and licence, as a shipped program must say.

#include <string>

namespace velquo {

std::string VerboseVersionText();

}  // namespace velquo
