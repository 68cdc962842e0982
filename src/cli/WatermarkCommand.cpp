#include "cli/WatermarkCommand.h"

#include <cerrno>
#include <cstdio>

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleDialogs.h"
#include "cli/FailureWords.h"
#include "cli/HelpTexts.h"
#include "cli/MarkArguments.h"
#include "cli/PathIntake.h"
#include "cli/PlannedPictures.h"
#include "cli/RunTally.h"
#include "cli/ScaleOptions.h"
#include "cli/SilentShell.h"
#include "cli/StopSignals.h"
#include "compress/BatchSettings.h"
#include "files/FileIo.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "glyphs/TextMarkError.h"
#include "imaging/io/Status.h"
#include "report/CompletionReport.h"
#include "services/QueuedMainThread.h"
#include "services/SystemClock.h"
#include "watermark/WatermarkOutputName.h"
#include "watermark/WatermarkPicture.h"
#include "watermark/WatermarkPool.h"
#include "watermark/WatermarkRun.h"

namespace velquo {

namespace {

// The watermark tab's settings as the options fill them; the window's defaults are position 1
// (right bottom) and opacity 100. Everything the run would stop at with a message is a usage
// error here, found before anything is made.
FixedWatermarkControls Controls(const ParsedArguments& parsed) {
    const std::optional<std::string> out = parsed.Get("--out");
    if (!out || out->empty()) throw UsageError("--out DIR is required");
    const MarkOptions options = ReadMarkOptions(parsed);
    const std::string mark = parsed.Get("--mark").value_or("");
    if (options.Kind == MarkKind::Picture && mark.empty())
        throw UsageError("--mark FILE or --text TEXT is required");

    const int position = parsed.IntegerIn("--position", 1, 1, 5);
    // The opacity box offers 100, 90, … 10 per cent; its item index is what the composition takes.
    const int opacity = parsed.IntegerIn("--opacity", 100, 10, 100);
    if (opacity % 10 != 0)
        throw UsageError("--opacity must be one of 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, not \"" +
                         *parsed.Get("--opacity") + "\"");
    FixedWatermarkControls controls(*out, mark, (100 - opacity) / 10, position - 1);
    if (options.Kind == MarkKind::Text) {
        // The fonts are found, and every character checked, before anything is made.
        try {
            controls.SetOptions(options, std::make_shared<Mark>(options, std::string()));
        } catch (const TextMarkError& error) {
            throw UsageError(error.what());
        }
        return controls;
    }
    // The run reads the watermark path trimmed; check the file it will look for.
    if (!FileExistsAt(TrimBlanks(mark))) throw UsageError(MissingWatermarkMessage(TrimBlanks(mark)));
    controls.SetOptions(options);
    return controls;
}

}  // namespace

int RunWatermarkCommand(const std::vector<std::string>& args) {
    if (AsksForHelp(args)) {
        std::fputs(WatermarkHelpText, stdout);
        return ExitAllWritten;
    }
    StopSignals signals;  // before any other thread
    std::set<std::string> own = {"--mark", "--position", "--opacity", "--out"};
    own.insert(MarkOptionNames().begin(), MarkOptionNames().end());
    const ParsedArguments parsed = ParseCommandArguments(args, own, MarkFlagNames());
    const ScaleOptions scale = ReadScaleOptions(parsed);
    FixedWatermarkControls controls = Controls(parsed);
    ResultsFile results(scale.ResultsFile);

    const std::vector<std::string> paths = NamedPaths(parsed, scale);
    const std::string folder = controls.OutputFolderText();
    const std::string outputDir = WithTrailingSeparator(folder);
    const std::vector<SourcePicture> pictures =
        CollectSourcePictures(paths, outputDir, scale.Recursive, scale.Formats);
    const std::vector<PlannedPicture> planned = PlanPictures(pictures, WatermarkOutputPath);
    const int total = static_cast<int>(planned.size());
    RunTally tally(total, results, "watermarked", folder);

    const std::vector<PlannedPicture> toDo = PicturesToDo(planned, scale.SkipExisting, tally);
    std::vector<WatermarkItem> items;
    for (const PlannedPicture& picture : toDo)
        items.push_back({picture.Path, picture.OutputFolder, picture.OutputPath});
    tally.StartProgress();
    if (total == 0) {
        std::fputs("velquo: no pictures to watermark\n", stderr);
        return ExitAllWritten;
    }
    if (items.empty()) return tally.Finish(signals);

    ConsoleDialogs dialogs;
    ReportPaths reports;
    std::optional<WatermarkRunSettings> settings;
    try {
        settings = StartWatermarkRun(controls, reports, dialogs, ImageList(ListKind::Watermark),
                                     FolderLevels::Every);
    } catch (const FolderError& error) {
        tally.FailedStep(folder, error.what());
        return tally.Finish(signals);
    }
    if (!settings) return ExitSomeFailed;  // its message is already on standard error
    MakeOutputFolders(toDo, settings->OutputFolder);

    WatermarkSettings picture;
    picture.WatermarkPath = settings->WatermarkPath;
    picture.OutputFolder = settings->OutputFolder;
    picture.OpacityIndex = controls.OpacityIndex();
    picture.Position = controls.PositionIndex() + 1;
    picture.RenderToSrgb = parsed.Has("--srgb");
    picture.MarkToDraw = settings->MarkToDraw;

    // Failures and damaged sources by item, so the report names them in the order given.
    std::vector<std::optional<PictureFailure>> failures(items.size());
    std::vector<bool> damaged(items.size(), false);
    int written = 0;
    QueuedMainThread mainThread;
    signals.PicturesStarting();
    RunWatermarkPool(
        items, picture, scale.Jobs, mainThread,
        [&](const WatermarkOutcome& outcome) {
            const size_t index = static_cast<size_t>(outcome.Index);
            const WatermarkItem& item = items[index];
            if (outcome.Failed) {
                failures[index] = outcome.Failure;
            } else if (!outcome.OutputPath) {
                // The window passes over a line whose file is gone; here the user named it, so say so.
                failures[index] = PictureFailure{item.Source, Status::FileNotFound, ENOENT, {}};
            }
            if (failures[index]) {
                tally.Failed(item.Source, item.OutputPath, FailureWords(*failures[index]),
                             outcome.Milliseconds);
                return;
            }
            ++written;
            damaged[index] = outcome.Damaged;
            tally.Written(item.Source, *outcome.OutputPath, outcome.Milliseconds, outcome.Damaged);
        },
        &signals.Requested());

    if (!scale.NoReport && signals.Signal() == 0) {
        JobOutcome outcome;
        for (size_t index = 0; index < items.size(); ++index) {
            if (failures[index]) outcome.Failed.push_back(*failures[index]);
            if (damaged[index]) outcome.Damaged.push_back(items[index].Source);
        }
        SilentShell shell;
        IdleMessagePump pump;
        SystemClock clock;
        ImageList done(ListKind::Watermark);
        try {
            WriteCompletionReport(done, settings->FolderText, written, reports.WatermarkReportPath,
                                  ReportServices{shell, pump, clock}, outcome);
        } catch (...) {
            tally.FailedStep(reports.WatermarkReportPath, ErrorText(std::current_exception()));
        }
    }
    return tally.Finish(signals);
}

}  // namespace velquo
