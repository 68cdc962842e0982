#include "cli/WatermarkCommand.h"

#include <exception>

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/PathIntake.h"
#include "cli/Progress.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "imaging/Status.h"
#include "watermark/WatermarkPicture.h"

namespace velquo {

namespace {

// The window's defaults: position 1 (right bottom), opacity 100.
WatermarkSettings Settings(const ParsedArguments& parsed) {
    const std::optional<std::string> out = parsed.Get("--out");
    if (!out || out->empty()) throw UsageError("--out DIR is required");
    const std::optional<std::string> mark = parsed.Get("--mark");
    if (!mark || mark->empty()) throw UsageError("--mark FILE is required");

    WatermarkSettings settings;
    settings.Position = parsed.IntegerOr("--position", 1);
    if (settings.Position < 1 || settings.Position > 5) throw UsageError("--position must be 1 to 5");
    // The opacity box offers 100, 90, … 10 per cent; its item index is what the composition takes.
    const int opacity = parsed.IntegerOr("--opacity", 100);
    if (opacity < 10 || opacity > 100 || opacity % 10 != 0)
        throw UsageError("--opacity must be one of 100, 90, 80, 70, 60, 50, 40, 30, 20, 10");
    settings.OpacityIndex = (100 - opacity) / 10;
    settings.WatermarkPath = *mark;
    if (!FileExistsAt(settings.WatermarkPath))
        throw UsageError(MissingWatermarkMessage(settings.WatermarkPath));
    settings.OutputFolder = WithTrailingSeparator(*out);
    return settings;
}

}  // namespace

int RunWatermarkCommand(const std::vector<std::string>& args) {
    const ParsedArguments parsed = ParseArguments(args, {"--mark", "--position", "--opacity", "--out"});
    const WatermarkSettings settings = Settings(parsed);
    const std::vector<std::string> pictures = CollectPicturePaths(parsed.Paths);
    const std::string folder = *parsed.Get("--out");

    Progress progress(static_cast<int>(pictures.size()));
    try {
        CreateOutputFolder(folder);
    } catch (const FolderError& error) {
        progress.Fail(folder, error.what());
        return ExitSomeFailed;
    }

    // Last to first, as the window's run takes its list: when two pictures share a file name, the
    // one named first is written last and stays, as it would from the window.
    int failed = 0;
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
        try {
            // The window passes over a line whose file is gone; here the user named it, so say so.
            if (!WatermarkPicture(*picture, settings)) throw ImagingError(Status::FileNotFound);
        } catch (const std::exception& error) {
            ++failed;
            progress.Fail(*picture, error.what());
        }
        progress.Advance();
    }
    const int written = static_cast<int>(pictures.size()) - failed;
    progress.Summary("velquo: watermarked " + std::to_string(written) + " of " +
                     std::to_string(pictures.size()) + " pictures into " + folder);
    return failed == 0 ? ExitAllWritten : ExitSomeFailed;
}

}  // namespace velquo
