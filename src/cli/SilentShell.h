#pragma once

#include "services/Shell.h"

namespace velquo {

// The command line opens no browser: the report is left in the output folder.
class SilentShell : public Shell {
public:
    void OpenFile(const std::string&) override {}
    void OpenAddress(const std::string&) override {}
};

}  // namespace velquo
