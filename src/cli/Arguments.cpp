#include "cli/Arguments.h"

#include "text/Numbers.h"

namespace velquo {

std::optional<std::string> ParsedArguments::Get(const std::string& name) const {
    const auto found = Options.find(name);
    if (found == Options.end()) return std::nullopt;
    return found->second;
}

int ParsedArguments::IntegerIn(const std::string& name, int fallback, int lowest, int highest) const {
    const std::optional<std::string> text = Get(name);
    if (!text) return fallback;
    const std::optional<int32_t> value = ParseWholeNumber(*text);
    if (!value || *value < lowest || *value > highest)
        throw UsageError(name + " needs a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not \"" + *text + "\"");
    return *value;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& known,
                               const std::set<std::string>& flags) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.Paths.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (flags.count(arg)) {
            parsed.Flags.insert(arg);
            continue;
        }
        std::string name = arg, value;
        if (const size_t equals = arg.find('='); equals != std::string::npos) {
            if (flags.count(arg.substr(0, equals)))
                throw UsageError(arg.substr(0, equals) + " takes no value");
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            value = args[++i];
        }
        if (flags.count(name)) throw UsageError(name + " takes no value");
        if (!known.count(name)) throw UsageError("unknown option " + name);
        parsed.Options[name] = value;
    }
    if (parsed.Paths.empty() && !parsed.Get("--from")) throw UsageError("no picture or folder given");
    return parsed;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

}  // namespace velquo
