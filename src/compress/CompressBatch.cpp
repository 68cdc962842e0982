#include "compress/CompressBatch.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "compress/ContinuousWorkers.h"
#include "compress/GroupedWorkers.h"
#include "compress/OutputName.h"
#include "files/OutputFolder.h"
#include "files/OutputPlan.h"
#include "files/Paths.h"
#include "lists/ImageEntry.h"
#include "services/QueuedMainThread.h"
#include "text/SiteDomain.h"

namespace velquo {

std::string MissingFolderMessage(const std::string& folder) {
    return "保存路径" + folder + "不存在，请手动创建文件夹。";
}

CompressBatch::CompressBatch(ImageList& list, ReportPaths& reports, BatchServices services,
                             BatchEvents events)
    : list_(list), reports_(reports), services_(services), events_(std::move(events)) {}

CompressBatch::~CompressBatch() = default;

bool CompressBatch::Button1Click(const CompressControls& controls) {
    if (list_.Locked()) return false;
    for (const std::string& line : list_.Lines()) {
        if (line.find(SiteDomain) != std::string::npos || line.find("压缩完毕") != std::string::npos) {
            list_.Clear();
            break;
        }
    }
    return Start(ReadBatchSettings(controls));
}

bool CompressBatch::Start(const BatchSettings& settings) {
    if (list_.Locked()) return false;
    if (list_.Empty()) {
        services_.dialogs.ShowInformation(EmptyListMessage, MessageCaption);
        return false;
    }
    CreateOutputFolder(settings.OutputFolder, settings.OutputFolderLevels);
    std::error_code error;
    if (!std::filesystem::is_directory(PathFromUtf8(settings.OutputFolder), error)) {
        services_.dialogs.ShowInformation(MissingFolderMessage(settings.OutputFolder), MessageCaption);
        return false;
    }
    reports_.ReportPath = ReportFileIn(settings.OutputFolder);
    settings_ = settings;

    lock_.emplace(list_);
    if (events_.ButtonsEnabled) events_.ButtonsEnabled(false);

    // The jobs are read from the entries now; the lock keeps every entry where it is until its
    // worker starts, so this is what reading each entry at its start would give.
    std::vector<CompressJob> jobs;
    jobs.reserve(list_.Lines().size());
    for (const std::string& line : list_.Lines()) {
        CompressJob job;
        job.SourcePath = ImageEntryPath(line);
        job.OutputDir = continuous_ && continuous_->OutputDirOf ? continuous_->OutputDirOf(job.SourcePath)
                                                                : settings_.OutputDir;
        job.JpegQuality = settings_.JpegQuality;
        job.SizeMode = settings_.SizeMode;
        job.SizeValue = settings_.SizeValue;
        job.SizeHeight = settings_.SizeHeight;
        job.RenderToSrgb = settings_.RenderToSrgb;
        job.Budget = settings_.Budget;
        job.Output = settings_.Output;
        jobs.push_back(std::move(job));
    }
    PlanOutputs(jobs);
    finishError_ = nullptr;
    outcome_ = {};
    auto workerDone = [this](MyThread& worker) { WorkerDone(worker); };
    if (continuous_)
        workers_ = std::make_unique<ContinuousWorkers>(std::move(jobs), services_.mainThread, workerDone,
                                                       continuous_->Jobs, continuous_->StopRequested);
    else
        workers_ = std::make_unique<GroupedWorkers>(std::move(jobs), services_.mainThread, workerDone);
    workers_->SetWorkerStarting([this](int position) {
        FocusLastEntry();
        if (events_.WorkerStarted) events_.WorkerStarted(position);
    });
    workers_->Start();
    return true;
}

// Every output is named before the first worker starts, in the list's order, so that the same list
// always gives the same names and no worker writes over another's output or over a source still to
// be read. A file listed twice keeps both its lines, but only its first line's worker writes.
void CompressBatch::PlanOutputs(std::vector<CompressJob>& jobsTopDown) {
    sourcesTopDown_.clear();
    repeatsTopDown_.clear();
    for (const CompressJob& job : jobsTopDown) sourcesTopDown_.push_back(job.SourcePath);
    if (continuous_ && continuous_->OutputPaths.size() == jobsTopDown.size()) {
        for (size_t i = 0; i < jobsTopDown.size(); ++i)
            jobsTopDown[i].OutputPath = continuous_->OutputPaths[i];
        return;
    }
    const OutputPlan plan(sourcesTopDown_, [&](size_t i) -> std::optional<std::string> {
        return CompressOutputPath(jobsTopDown[i].SourcePath, jobsTopDown[i].OutputDir,
                                  jobsTopDown[i].Output.Format);
    });
    for (size_t i = 0; i < jobsTopDown.size(); ++i) {
        jobsTopDown[i].OutputPath = *plan.OutputOf(i);
        jobsTopDown[i].Repeat = plan.IsRepeat(i);
        if (plan.IsRepeat(i)) repeatsTopDown_.emplace_back(i, plan.FirstListing(i));
    }
}

// A repeated line writes nothing of its own: it fares as its first line did, so a picture that
// failed is never counted as written under its second line.
void CompressBatch::CarryOutcomeToRepeats() {
    for (const auto& [repeat, first] : repeatsTopDown_) {
        const std::string& firstSource = sourcesTopDown_[first];
        const std::string& repeatSource = sourcesTopDown_[repeat];
        const auto failed =
            std::find_if(outcome_.Failed.begin(), outcome_.Failed.end(),
                         [&](const PictureFailure& f) { return f.SourcePath == firstSource; });
        if (failed != outcome_.Failed.end()) {
            PictureFailure again = *failed;
            again.SourcePath = repeatSource;
            outcome_.Failed.push_back(std::move(again));
        } else if (std::find(outcome_.Damaged.begin(), outcome_.Damaged.end(), firstSource) !=
                   outcome_.Damaged.end()) {
            outcome_.Damaged.push_back(repeatSource);
        }
        if (std::find(outcome_.NeverLargerKept.begin(), outcome_.NeverLargerKept.end(), firstSource) !=
            outcome_.NeverLargerKept.end())
            outcome_.NeverLargerKept.push_back(repeatSource);
    }
}

void CompressBatch::FocusLastEntry() {
    if (!list_.Empty()) list_.SetCurrentLine(list_.Count() - 1);
}

void CompressBatch::WorkerDone(MyThread& worker) {
    if (worker.Failed())
        outcome_.Failed.push_back(worker.Failure());
    else if (worker.Damaged())
        outcome_.Damaged.push_back(worker.Job().SourcePath);
    if (!worker.Failed() && worker.NeverLargerKept())
        outcome_.NeverLargerKept.push_back(worker.Job().SourcePath);
    list_.DeleteLast();
    if (events_.WorkerEnded) events_.WorkerEnded(worker);
    if (DoneCount() >= TotalCount()) Finish();
}

void CompressBatch::Finish() {
    try {
        if (events_.ButtonsEnabled) events_.ButtonsEnabled(true);
        list_.Clear();
        services_.pump.Pause(30);
        CarryOutcomeToRepeats();
        SortOutcome();
        const int written = TotalCount() - static_cast<int>(outcome_.Failed.size());
        if (!continuous_ || continuous_->WriteReport)
            WriteCompletionReport(list_, settings_.OutputFolder, written, reports_.ReportPath,
                                  ReportServices{services_.shell, services_.pump, services_.clock}, outcome_);
    } catch (...) {
        finishError_ = std::current_exception();
    }
    // Told while the list is still held: a message box shown here runs its own event loop, and a
    // new batch started from it would replace the workers whose hook is still on the stack.
    if (finishError_ && events_.FinishFailed) events_.FinishFailed(finishError_);
    lock_.reset();
}

// Workers end in any order; the report names their pictures in the list's order.
void CompressBatch::SortOutcome() {
    std::map<std::string, int> order;
    for (int i = 0; i < static_cast<int>(sourcesTopDown_.size()); ++i)
        order.emplace(sourcesTopDown_[static_cast<size_t>(i)], i);
    const auto rank = [&](const std::string& path) { return order[path]; };
    std::stable_sort(outcome_.Failed.begin(), outcome_.Failed.end(),
                     [&](const PictureFailure& a, const PictureFailure& b) {
                         return rank(a.SourcePath) < rank(b.SourcePath);
                     });
    const auto byRank = [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); };
    std::stable_sort(outcome_.Damaged.begin(), outcome_.Damaged.end(), byRank);
    std::stable_sort(outcome_.NeverLargerKept.begin(), outcome_.NeverLargerKept.end(), byRank);
}

void WaitForBatch(const CompressBatch& batch, QueuedMainThread& mainThread) {
    while (batch.Busy()) mainThread.WaitAndProcess();
    MyThread::WaitUntilNoneAlive();
}

}  // namespace velquo
