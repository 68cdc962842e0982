#pragma once

#include "services/Shell.h"

namespace velquo {

// Hands files and addresses to the desktop's default handlers as URLs; no command line is built,
// so nothing in a path can be read as a program or an option.
class DesktopShell : public Shell {
public:
    void OpenFile(const std::string& path) override;
    void OpenAddress(const std::string& url) override;
};

}  // namespace velquo
