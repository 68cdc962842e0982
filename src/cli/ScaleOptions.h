#pragma once
// The options both commands share for running at scale: how many pictures at once, which pictures
// (whole trees, lists of paths), what to leave out, and where a program reads the results.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "lists/FolderListing.h"

namespace velquo {

struct ScaleOptions {
    int Jobs = 1;
    bool Recursive = false;
    std::optional<std::string> FromFile;  // "-" for standard input
    bool NullSeparated = false;
    bool SkipExisting = false;
    std::optional<std::string> ResultsFile;
    bool NoReport = false;
    FolderMask Formats = WindowFolderMask();  // what a folder contributes
};

// The names ParseArguments needs for them: options with a value, and flags.
const std::set<std::string>& ScaleOptionNames();
const std::set<std::string>& ScaleFlagNames();

// known plus ScaleOptionNames(), for a command's ParseArguments.
std::set<std::string> WithScaleOptions(std::set<std::string> known);

// Reads them; --jobs defaults to one per core, --formats to the window's JPEG and BMP. Throws
// UsageError for a bad value.
ScaleOptions ReadScaleOptions(const ParsedArguments& parsed);

// A command's arguments: its own options (each with a value) and flags, the shared ones above,
// their flags and --srgb, which both commands take too.
ParsedArguments ParseCommandArguments(const std::vector<std::string>& args, std::set<std::string> own,
                                      const std::set<std::string>& ownFlags = {});

// The paths named on the command line, then those of the --from list.
std::vector<std::string> NamedPaths(const ParsedArguments& parsed, const ScaleOptions& scale);

}  // namespace velquo
