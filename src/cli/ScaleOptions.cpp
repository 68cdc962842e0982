#include "cli/ScaleOptions.h"

#include "cli/PathListFile.h"
#include "compress/ContinuousWorkers.h"
#include "lists/FormatNames.h"

namespace velquo {

namespace {

// More threads than this only queue for the same cores and memory allowance.
constexpr int MaxJobs = 256;

}  // namespace

const std::set<std::string>& ScaleOptionNames() {
    static const std::set<std::string> names = {"--jobs", "--from", "--results", "--formats"};
    return names;
}

const std::set<std::string>& ScaleFlagNames() {
    static const std::set<std::string> names = {"--recursive", "--null", "--skip-existing", "--no-report"};
    return names;
}

std::set<std::string> WithScaleOptions(std::set<std::string> known) {
    known.insert(ScaleOptionNames().begin(), ScaleOptionNames().end());
    return known;
}

ScaleOptions ReadScaleOptions(const ParsedArguments& parsed) {
    ScaleOptions options;
    options.Jobs = parsed.IntegerIn("--jobs", DefaultJobs(), 1, MaxJobs);
    options.Recursive = parsed.Has("--recursive");
    options.FromFile = parsed.Get("--from");
    if (options.FromFile && options.FromFile->empty())
        throw UsageError("--from needs a file, or - for standard input");
    options.NullSeparated = parsed.Has("--null");
    if (options.NullSeparated && !options.FromFile) throw UsageError("--null needs --from");
    options.SkipExisting = parsed.Has("--skip-existing");
    options.ResultsFile = parsed.Get("--results");
    if (options.ResultsFile && options.ResultsFile->empty()) throw UsageError("--results needs a file");
    options.NoReport = parsed.Has("--no-report");
    if (const std::optional<std::string> formats = parsed.Get("--formats")) {
        try {
            options.Formats = FolderMaskOfFormats(*formats);
        } catch (const std::invalid_argument& error) {
            throw UsageError(std::string("--formats: ") + error.what() +
                             "; known formats: " + KnownFormatNames());
        }
    }
    return options;
}

ParsedArguments ParseCommandArguments(const std::vector<std::string>& args, std::set<std::string> own,
                                      const std::set<std::string>& ownFlags) {
    std::set<std::string> flags = ScaleFlagNames();
    flags.insert("--srgb");
    flags.insert(ownFlags.begin(), ownFlags.end());
    return ParseArguments(args, WithScaleOptions(std::move(own)), flags);
}

std::vector<std::string> NamedPaths(const ParsedArguments& parsed, const ScaleOptions& scale) {
    std::vector<std::string> paths = parsed.Paths;
    if (scale.FromFile) {
        std::vector<std::string> listed = ReadPathList(*scale.FromFile, scale.NullSeparated);
        paths.insert(paths.end(), listed.begin(), listed.end());
    }
    return paths;
}

}  // namespace velquo
