#include "cli/CompressCommand.h"

#include <cstdio>

#include "cli/Arguments.h"
#include "cli/BudgetOptions.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleDialogs.h"
#include "cli/FailureWords.h"
#include "cli/HelpTexts.h"
#include "cli/MoreCompressOptions.h"
#include "cli/PathIntake.h"
#include "cli/PlannedPictures.h"
#include "cli/RunTally.h"
#include "cli/ScaleOptions.h"
#include "cli/SilentShell.h"
#include "cli/StopSignals.h"
#include "compress/CompressBatch.h"
#include "compress/OutputName.h"
#include "files/OutputFolder.h"
#include "lists/PictureIntake.h"
#include "services/QueuedMainThread.h"
#include "services/SystemClock.h"

namespace velquo {

namespace {

constexpr int MaxSizeValue = 9999;

// The compress tab's controls as the options fill them; the window's defaults are 50 per cent and
// quality 90. Numbers the window would clamp or that leave no picture are usage errors here: the
// quality of a JPEG is 1 to 100, and the size takes the four digits of the window's size box.
CompressControls Controls(const ParsedArguments& parsed) {
    CheckOneSizeOption(parsed);
    const std::optional<std::string> out = parsed.Get("--out");
    if (!out || out->empty()) throw UsageError("--out DIR is required");

    CompressControls controls;
    controls.OutputFolderText = *out;
    controls.QualityText = std::to_string(parsed.IntegerIn("--quality", 90, 1, 100));
    if (parsed.Get("--pixels")) {
        controls.SizeUnitIndex = 1;
        controls.SizeText = std::to_string(parsed.IntegerIn("--pixels", 50, 1, MaxSizeValue));
    } else {
        controls.SizeUnitIndex = 0;
        controls.SizeText = std::to_string(parsed.IntegerIn("--percent", 50, 1, MaxSizeValue));
    }
    controls.More = ReadMoreCompressOptions(parsed);
    return controls;
}

}  // namespace

int RunCompressCommand(const std::vector<std::string>& args) {
    if (AsksForHelp(args)) {
        std::fputs(CompressHelpText, stdout);
        return ExitAllWritten;
    }
    StopSignals signals;  // before any other thread
    std::set<std::string> own = {"--percent", "--pixels",   "--quality",
                                 "--out",     "--max-size", "--min-quality"};
    own.insert(MoreCompressValueOptions().begin(), MoreCompressValueOptions().end());
    const ParsedArguments parsed = ParseCommandArguments(args, own, MoreCompressFlags());
    const ScaleOptions scale = ReadScaleOptions(parsed);
    BatchSettings settings = ReadBatchSettings(Controls(parsed));
    settings.RenderToSrgb = parsed.Has("--srgb");
    settings.OutputFolderLevels = FolderLevels::Every;
    settings.Budget = ReadBudgetOptions(parsed);
    ResultsFile results(scale.ResultsFile);

    const std::vector<std::string> paths = NamedPaths(parsed, scale);
    const std::vector<SourcePicture> pictures =
        CollectSourcePictures(paths, settings.OutputDir, scale.Recursive, scale.Formats);
    const OutputFormat format = settings.Output.Format;
    const std::vector<PlannedPicture> planned =
        PlanPictures(pictures, [format](std::string_view source, std::string_view folder) {
            return CompressOutputPath(source, folder, format);
        });
    const int total = static_cast<int>(planned.size());
    const std::string& folder = settings.OutputFolder;
    RunTally tally(total, results, "compressed", folder);

    const std::vector<PlannedPicture> toDo = PicturesToDo(planned, scale.SkipExisting, tally);
    std::vector<std::string> toDoPaths;
    std::vector<std::string> outputs;
    for (const PlannedPicture& picture : toDo) {
        toDoPaths.push_back(picture.Path);
        outputs.push_back(picture.OutputPath);
    }
    tally.StartProgress();
    if (total == 0) {
        std::fputs("velquo: no pictures to compress\n", stderr);
        return ExitAllWritten;
    }
    if (toDo.empty()) return tally.Finish(signals);

    ImageList list(ListKind::Compress);
    AddChosenFiles(list, toDoPaths, {});
    MakeOutputFolders(toDo, settings.OutputDir);

    QueuedMainThread mainThread;
    ConsoleDialogs dialogs;
    SilentShell shell;
    IdleMessagePump pump;
    SystemClock clock;
    ReportPaths reports;
    BatchEvents events;
    events.WorkerEnded = [&](MyThread& worker) {
        const std::string& source = worker.Job().SourcePath;
        if (worker.Failed()) {
            tally.Failed(source, worker.OutputPath(), FailureWords(worker.Failure()), worker.Milliseconds());
        } else {
            tally.Written(source, worker.OutputPath(), worker.Milliseconds(), worker.Damaged(),
                          worker.Budget(), worker.NeverLargerKept());
        }
    };
    CompressBatch batch(list, reports, BatchServices{mainThread, dialogs, shell, pump, clock},
                        std::move(events));
    ContinuousBatch pool;
    pool.Jobs = scale.Jobs;
    pool.StopRequested = &signals.Requested();
    pool.OutputPaths = std::move(outputs);
    pool.WriteReport = !scale.NoReport;
    batch.RunAsContinuousPool(std::move(pool));

    signals.PicturesStarting();
    try {
        if (!batch.Start(settings)) return ExitSomeFailed;
    } catch (const FolderError& error) {
        tally.FailedStep(folder, error.what());
        return tally.Finish(signals);
    }
    // Stopped by a signal, the batch stays busy without finishing; the pictures at work end first.
    while (batch.Busy()) {
        if (signals.Requested() && MyThread::AliveCount() == 0) break;
        mainThread.WaitAndProcess();
    }
    MyThread::WaitUntilNoneAlive();

    if (const std::exception_ptr error = batch.FinishError())
        tally.FailedStep(reports.ReportPath, ErrorText(error));
    return tally.Finish(signals);
}

}  // namespace velquo
