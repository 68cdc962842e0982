#include "cli/CompressCommand.h"

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/PathIntake.h"
#include "cli/Progress.h"
#include "compress/GroupedWorkers.h"
#include "compress/QueuedMainThread.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"

namespace velquo {

namespace {

// The window's defaults: 50 per cent, quality 90.
CompressJob JobSettings(const ParsedArguments& parsed) {
    if (parsed.Get("--percent") && parsed.Get("--pixels"))
        throw UsageError("give either --percent or --pixels, not both");
    const std::optional<std::string> out = parsed.Get("--out");
    if (!out || out->empty()) throw UsageError("--out DIR is required");

    CompressJob job;
    job.OutputDir = WithTrailingSeparator(*out);
    job.JpegQuality = parsed.IntegerOr("--quality", 90);
    if (parsed.Get("--pixels")) {
        job.SizeMode = 2;
        job.SizeValue = parsed.IntegerOr("--pixels", 50);
    } else {
        job.SizeMode = 1;
        job.SizeValue = parsed.IntegerOr("--percent", 50);
    }
    return job;
}

}  // namespace

int RunCompressCommand(const std::vector<std::string>& args) {
    const ParsedArguments parsed = ParseArguments(args, {"--percent", "--pixels", "--quality", "--out"});
    const CompressJob settings = JobSettings(parsed);
    const std::vector<std::string> pictures = CollectPicturePaths(parsed.Paths);
    const std::string folder = *parsed.Get("--out");

    Progress progress(static_cast<int>(pictures.size()));
    try {
        CreateOutputFolder(folder);
    } catch (const FolderError& error) {
        progress.Fail(folder, error.what());
        return ExitSomeFailed;
    }

    std::vector<CompressJob> jobs;
    for (const std::string& picture : pictures) {
        CompressJob job = settings;
        job.SourcePath = picture;
        jobs.push_back(std::move(job));
    }
    int failed = 0;
    QueuedMainThread mainThread;
    RunGroupedToEnd(std::move(jobs), mainThread, [&](MyThread& worker) {
        if (worker.Failed()) {
            ++failed;
            progress.Fail(worker.Job().SourcePath, worker.FatalError());
        }
        progress.Advance();
    });
    const int written = static_cast<int>(pictures.size()) - failed;
    progress.Summary("velquo: compressed " + std::to_string(written) + " of " + std::to_string(pictures.size()) +
                     " pictures into " + folder);
    return failed == 0 ? ExitAllWritten : ExitSomeFailed;
}

}  // namespace velquo
