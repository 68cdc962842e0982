#include "cli/CompressCommand.h"

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleDialogs.h"
#include "cli/PathIntake.h"
#include "cli/Progress.h"
#include "cli/SilentShell.h"
#include "compress/CompressBatch.h"
#include "services/QueuedMainThread.h"
#include "files/OutputFolder.h"
#include "services/SystemClock.h"

namespace velquo {

namespace {

// The compress tab's controls as the options fill them; the window's defaults are 50 per cent and
// quality 90.
CompressControls Controls(const ParsedArguments& parsed) {
    if (parsed.Get("--percent") && parsed.Get("--pixels"))
        throw UsageError("give either --percent or --pixels, not both");
    const std::optional<std::string> out = parsed.Get("--out");
    if (!out || out->empty()) throw UsageError("--out DIR is required");

    CompressControls controls;
    controls.OutputFolderText = *out;
    controls.QualityText = std::to_string(parsed.IntegerOr("--quality", 90));
    if (parsed.Get("--pixels")) {
        controls.SizeUnitIndex = 1;
        controls.SizeText = std::to_string(parsed.IntegerOr("--pixels", 50));
    } else {
        controls.SizeUnitIndex = 0;
        controls.SizeText = std::to_string(parsed.IntegerOr("--percent", 50));
    }
    return controls;
}

}  // namespace

int RunCompressCommand(const std::vector<std::string>& args) {
    const ParsedArguments parsed =
        ParseArguments(args, {"--percent", "--pixels", "--quality", "--out"}, {"--srgb"});
    BatchSettings settings = ReadBatchSettings(Controls(parsed));
    settings.RenderToSrgb = parsed.Has("--srgb");
    ImageList list(ListKind::Compress);
    AddCommandLinePaths(list, parsed.Paths);
    const int total = list.Count();
    const std::string& folder = settings.OutputFolder;

    Progress progress(total);
    if (total == 0) {
        progress.Summary("velquo: no pictures to compress");
        return ExitAllWritten;
    }

    int failed = 0;
    QueuedMainThread mainThread;
    ConsoleDialogs dialogs;
    SilentShell shell;
    IdleMessagePump pump;
    SystemClock clock;
    ReportPaths reports;
    BatchEvents events;
    events.WorkerEnded = [&](MyThread& worker) {
        if (worker.Failed()) {
            ++failed;
            progress.Fail(worker.Job().SourcePath, worker.FatalError());
        }
        progress.Advance();
    };
    CompressBatch batch(list, reports, BatchServices{mainThread, dialogs, shell, pump, clock},
                        std::move(events));
    try {
        if (!batch.Start(settings)) return ExitSomeFailed;
    } catch (const FolderError& error) {
        progress.Fail(folder, error.what());
        return ExitSomeFailed;
    }
    WaitForBatch(batch, mainThread);

    bool reportWritten = true;
    if (const std::exception_ptr error = batch.FinishError()) {
        reportWritten = false;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& reportError) {
            progress.Fail(reports.ReportPath, reportError.what());
        } catch (...) {
            progress.Fail(reports.ReportPath, "the report could not be written");
        }
    }
    progress.Summary("velquo: compressed " + std::to_string(total - failed) + " of " + std::to_string(total) +
                     " pictures into " + folder);
    return failed == 0 && reportWritten ? ExitAllWritten : ExitSomeFailed;
}

}  // namespace velquo
