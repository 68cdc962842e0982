#pragma once
// Parsing of the command line's options: "--name value" pairs, then the paths.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velquo {

// A usage error; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ParsedArguments {
    std::map<std::string, std::string> Options;  // "--percent" -> "50"
    std::set<std::string> Flags;                 // "--recursive"
    std::vector<std::string> Paths;

    std::optional<std::string> Get(const std::string& name) const;
    bool Has(const std::string& flag) const { return Flags.count(flag) != 0; }
    // The option as a whole number from lowest to highest, or fallback when absent; UsageError,
    // naming the range, when it is no number or outside it.
    int IntegerIn(const std::string& name, int fallback, int lowest, int highest) const;
};

// Splits args (after the sub-command) into known options, each taking one value, flags, which take
// none, and paths. "--" ends the options. An unknown option, a missing value, a value given to a
// flag or no path at all (unless "--from" is given) is a UsageError.
ParsedArguments ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& known,
                               const std::set<std::string>& flags = {});

// True when args ask for the command's help ("--help" or "-h" before any "--").
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace velquo
