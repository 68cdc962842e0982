#pragma once

#include <string>
#include <vector>

namespace velquo {

// velquo watermark --mark FILE [--position 1..5] [--opacity 100|90|…|10] --out DIR PATH...
int RunWatermarkCommand(const std::vector<std::string>& args);

}  // namespace velquo
