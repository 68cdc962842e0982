#include "cli/WatermarkCommand.h"

#include <exception>

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleDialogs.h"
#include "cli/PathIntake.h"
#include "cli/Progress.h"
#include "cli/SilentShell.h"
#include "compress/BatchSettings.h"
#include "files/OutputFolder.h"
#include "imaging/Status.h"
#include "report/CompletionReport.h"
#include "services/SystemClock.h"
#include "watermark/WatermarkLinePath.h"
#include "watermark/WatermarkPicture.h"
#include "watermark/WatermarkRun.h"

namespace velquo {

namespace {

// The watermark tab's settings as the options fill them; the window's defaults are position 1
// (right bottom) and opacity 100. Everything the run would stop at with a message is a usage
// error here, found before anything is made.
FixedWatermarkControls Controls(const ParsedArguments& parsed) {
    const std::optional<std::string> out = parsed.Get("--out");
    if (!out || out->empty()) throw UsageError("--out DIR is required");
    const std::optional<std::string> mark = parsed.Get("--mark");
    if (!mark || mark->empty()) throw UsageError("--mark FILE is required");

    const int position = parsed.IntegerOr("--position", 1);
    if (position < 1 || position > 5) throw UsageError("--position must be 1 to 5");
    // The opacity box offers 100, 90, … 10 per cent; its item index is what the composition takes.
    const int opacity = parsed.IntegerOr("--opacity", 100);
    if (opacity < 10 || opacity > 100 || opacity % 10 != 0)
        throw UsageError("--opacity must be one of 100, 90, 80, 70, 60, 50, 40, 30, 20, 10");
    // The run reads the watermark path trimmed; check the file it will look for.
    if (!FileExistsAt(TrimBlanks(*mark))) throw UsageError(MissingWatermarkMessage(TrimBlanks(*mark)));
    return FixedWatermarkControls(*out, *mark, (100 - opacity) / 10, position - 1);
}

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

int RunWatermarkCommand(const std::vector<std::string>& args) {
    const ParsedArguments parsed =
        ParseArguments(args, {"--mark", "--position", "--opacity", "--out"}, {"--srgb"});
    FixedWatermarkControls controls = Controls(parsed);
    ImageList list(ListKind::Watermark);
    AddCommandLinePaths(list, parsed.Paths);
    const int total = list.Count();
    const std::string folder = controls.OutputFolderText();

    Progress progress(total);
    if (total == 0) {
        progress.Summary("velquo: no pictures to watermark");
        return ExitAllWritten;
    }

    ConsoleDialogs dialogs;
    ReportPaths reports;
    std::optional<WatermarkRunSettings> settings;
    try {
        settings = StartWatermarkRun(controls, reports, dialogs);
    } catch (const FolderError& error) {
        progress.Fail(folder, error.what());
        return ExitSomeFailed;
    }
    if (!settings) return ExitSomeFailed;  // its message is already on standard error
    settings->RenderToSrgb = parsed.Has("--srgb");

    // The window's run, line by line from the bottom, except that a failing picture is reported and
    // passed over instead of ending the run.
    int failed = 0;
    for (int index = total - 1; index >= 0; --index) {
        const std::string source = WatermarkLinePath(list.Line(index));
        try {
            // The window passes over a line whose file is gone; here the user named it, so say so.
            if (!WatermarkListLine(list, index, *settings, controls)) {
                ++failed;
                progress.Fail(source, ImagingError(Status::FileNotFound).what());
            }
        } catch (...) {
            ++failed;
            progress.Fail(source, ErrorText(std::current_exception()));
            list.Delete(index);
        }
        progress.Advance();
    }

    SilentShell shell;
    IdleMessagePump pump;
    SystemClock clock;
    bool reportWritten = true;
    try {
        WriteCompletionReport(list, settings->FolderText, total, reports.WatermarkReportPath,
                              ReportServices{shell, pump, clock});
    } catch (...) {
        reportWritten = false;
        progress.Fail(reports.WatermarkReportPath, ErrorText(std::current_exception()));
    }
    progress.Summary("velquo: watermarked " + std::to_string(total - failed) + " of " +
                     std::to_string(total) + " pictures into " + folder);
    return failed == 0 && reportWritten ? ExitAllWritten : ExitSomeFailed;
}

}  // namespace velquo
