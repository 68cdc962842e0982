#pragma once
// What `velquo ARGS...` starts: a command without a window, or the window with pictures to open.

#include <string>
#include <vector>

namespace velquo {

struct StartChoice {
    bool Window = true;
    // For the window: the paths to open, made absolute as a desktop drop hands them over.
    std::vector<std::string> OpenPaths;
};

// args are the words after the program name. No words, or a first word that names a path, start
// the window. A command word ("compress", "watermark"), an option ("--help", "--version") or a
// bare word that names nothing on disk (a mistyped command) go to the command line. A path that is
// also a command word is reached with a folder part ("./compress"); "--" makes every later word a
// path.
StartChoice ChooseStart(const std::vector<std::string>& args);

}  // namespace velquo
