#pragma once

#include <string>

namespace velquo {

// Opens things through the desktop's default handlers. The window passes one that hands the path
// or address over as a URL (no command line is ever built from it); the command line passes one
// that opens nothing; tests record the calls.
class Shell {
public:
    virtual ~Shell() = default;
    // A file, such as a report, in the program the desktop associates with it.
    virtual void OpenFile(const std::string& path) = 0;
    // A web address in the default browser.
    virtual void OpenAddress(const std::string& url) = 0;
};

}  // namespace velquo
