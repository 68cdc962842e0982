#include "cli/CommandLine.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "VelquoBuild.h"
#include "cli/Arguments.h"
#include "cli/CompressCommand.h"
#include "cli/HelpTexts.h"
#include "cli/Terminal.h"
#include "cli/VersionText.h"
#include "cli/WatermarkCommand.h"

namespace velquo {

namespace {

struct Command {
    int (*Run)(const std::vector<std::string>&);
    const char* HelpText;
};

const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"compress", {RunCompressCommand, CompressHelpText}},
        {"watermark", {RunWatermarkCommand, WatermarkHelpText}},
    };
    return commands;
}

bool IsHelpWord(const std::string& word) {
    return word == "--help" || word == "-h";
}

// Whether a word that takes no value comes among a command's options, before "--".
bool HasFlag(const std::vector<std::string>& args, bool (*isFlag)(const std::string&)) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (isFlag(arg)) return true;
    }
    return false;
}

bool IsVersionWord(const std::string& word) {
    return word == "--version";
}

// With verbose, the licence and the libraries too.
int PrintVersion(bool verbose) {
    std::printf("velquo %s\n", VelquoVersion);
    if (verbose) std::fputs(VerboseVersionText().c_str(), stdout);
    return ExitAllWritten;
}

}  // namespace

bool IsCommandWord(const std::string& word) {
    return Commands().count(word) != 0;
}

int RunCommandLine(int argc, char** argv) {
    PrepareConsole();
    if (argc < 2) {
        std::fputs(UsageText, stderr);
        return ExitUsage;
    }
    const std::string name = argv[1];
    if (IsHelpWord(name) || name == "help") {
        std::fputs(UsageText, stdout);
        return ExitAllWritten;
    }
    if (IsVersionWord(name)) return PrintVersion(argc > 2 && std::string(argv[2]) == "--verbose");
    const auto command = Commands().find(name);
    if (command == Commands().end()) {
        std::fprintf(stderr, "velquo: unknown command \"%s\"\n%s", name.c_str(), UsageText);
        return ExitUsage;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (HasFlag(args, IsHelpWord)) {
        std::fputs(command->second.HelpText, stdout);
        return ExitAllWritten;
    }
    if (HasFlag(args, IsVersionWord)) return PrintVersion(false);
    try {
        return command->second.Run(args);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "velquo %s: %s\n%s", name.c_str(), error.what(), UsageText);
        return ExitUsage;
    }
}

}  // namespace velquo
