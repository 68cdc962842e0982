#include "cli/CommandLine.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CompressCommand.h"
#include "cli/QtMessages.h"
#include "cli/WatermarkCommand.h"

namespace velquo {

namespace {

constexpr const char* Usage =
    "usage:\n"
    "  velquo                                   open the window\n"
    "  velquo compress  [--percent N | --pixels N] [--quality Q] --out DIR PATH...\n"
    "  velquo watermark --mark FILE [--position 1..5] [--opacity 100|90|...|10] --out DIR PATH...\n";

using Command = int (*)(const std::vector<std::string>&);

const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"compress", RunCompressCommand},
        {"watermark", RunWatermarkCommand},
    };
    return commands;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::fputs(Usage, stdout);
        return ExitAllWritten;
    }
    const auto command = Commands().find(name);
    if (command == Commands().end()) {
        std::fprintf(stderr, "velquo: unknown command \"%s\"\n%s", name.c_str(), Usage);
        return ExitUsage;
    }
    RouteQtMessagesToDebug();
    try {
        return command->second(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "velquo %s: %s\n%s", name.c_str(), error.what(), Usage);
        return ExitUsage;
    }
}

}  // namespace velquo
