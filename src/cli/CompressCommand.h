#pragma once

#include <string>
#include <vector>

namespace velquo {

// velquo compress [--percent N | --pixels N] [--quality Q] --out DIR PATH...
int RunCompressCommand(const std::vector<std::string>& args);

}  // namespace velquo
