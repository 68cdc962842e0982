// The command-line program without the window: velquo.com beside velquo.exe on Windows (the
// console program cmd finds first when a user types "velquo"), or velquo itself in a build
// without Qt. A start that asks for the window is handed to the window program (WindowStart).

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ProgramArguments.h"
#include "cli/StartChoice.h"
#include "cli/WindowStart.h"

int main(int argc, char** argv) {
    std::vector<std::string> words = velquo::ProgramArguments(argc, argv);
    const velquo::StartChoice start =
        velquo::ChooseStart(std::vector<std::string>(words.begin() + 1, words.end()));
    if (start.Window) return velquo::StartWindowProgram();
    std::vector<char*> pointers = velquo::ArgumentPointers(words);
    return velquo::RunCommandLine(static_cast<int>(words.size()), pointers.data());
}
