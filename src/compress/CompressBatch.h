#pragma once
// The compression batch over the compress list (ListBox1): Button1Click's checks, settings read
// once, workers for the entries from the bottom up in groups of five (GroupedWorkers), one line
// removed from the bottom per ended worker, and after the last one the completion report. Every
// call, and every event below, happens on the main thread.
//
// The batch holds a ListLock on its list from the start until the result lines are shown, so the
// entries it addresses by their distance from the bottom cannot change under it and no second
// batch can start on the same list.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compress/BatchSettings.h"
#include "compress/BatchWorkers.h"
#include "compress/GroupedWorkers.h"
#include "lists/ImageList.h"
#include "lists/ListLock.h"
#include "report/CompletionReport.h"
#include "report/JobOutcome.h"
#include "report/ReportPaths.h"
#include "services/Dialogs.h"
#include "services/MainThread.h"

namespace velquo {

class QueuedMainThread;

// The message for an empty list, and the one for a folder still missing after its creation.
inline constexpr std::string_view EmptyListMessage = "请先点击“浏览”选择图片！。";
std::string MissingFolderMessage(const std::string& folder);

struct BatchServices {
    MainThread& mainThread;
    Dialogs& dialogs;
    Shell& shell;
    MessagePump& pump;
    Clock& clock;
};

// What a front end may follow; every member may be left empty.
struct BatchEvents {
    // Button11 and Button1: false when a batch starts, true again when its last worker has ended.
    std::function<void(bool enabled)> ButtonsEnabled;
    // A worker is about to be created for position p (p = 0 is the bottom entry at the start).
    std::function<void(int position)> WorkerStarted;
    // A worker has ended and its line is gone, before the finishing steps of the last one.
    std::function<void(MyThread& worker)> WorkerEnded;
    // The finishing steps ended with an error (the report could not be written); the window shows
    // it as its general error report. The list is released right after.
    std::function<void(std::exception_ptr error)> FinishFailed;
};

// How the command line runs a batch: one continuous pool (ContinuousWorkers) instead of groups of
// five, each output in a folder of its own choosing, the report optional.
struct ContinuousBatch {
    int Jobs = 1;
    // Read before every start; once true no other picture starts (see ContinuousWorkers).
    const std::atomic<bool>* StopRequested = nullptr;
    // The folder, ending with a separator, for a source's output; when empty, the batch's folder.
    std::function<std::string(const std::string& sourcePath)> OutputDirOf;
    // The outputs the caller has planned (see OutputPlan), one for each line of the list from the
    // top; when there is not one for each line, the batch plans them itself, in the folders
    // OutputDirOf gives.
    std::vector<std::string> OutputPaths;
    bool WriteReport = true;
};

class CompressBatch {
public:
    CompressBatch(ImageList& list, ReportPaths& reports, BatchServices services, BatchEvents events = {});
    // Only destroy a batch that is not Busy(): its workers call back into it.
    ~CompressBatch();
    CompressBatch(const CompressBatch&) = delete;
    CompressBatch& operator=(const CompressBatch&) = delete;

    // The click on "2. 压缩". Clears the list when a line holds SiteDomain or "压缩完毕", then
    // Start. Returns whether a batch started; does nothing while the list is locked. Throws
    // FolderError when the output folder cannot be created.
    bool Button1Click(const CompressControls& controls);

    // From the empty-list check on, with settings already taken: the message for an empty list,
    // the folder created or the message for a missing one, ReportPath set, workers started.
    // Returns whether a batch started. Throws FolderError as Button1Click.
    bool Start(const BatchSettings& settings);

    // Set before Start: the batches started from now on run as a continuous pool.
    void RunAsContinuousPool(ContinuousBatch options) { continuous_ = std::move(options); }

    // The window is closing: no later group starts; the workers alive end as usual (their hooks
    // still run). The batch then stays Busy without finishing.
    void StopNewGroups() {
        if (workers_) workers_->StopNewGroups();
    }

    // From Start until the result lines are shown (or the finishing steps failed).
    bool Busy() const { return lock_.has_value(); }
    int TotalCount() const { return workers_ ? workers_->TotalCount() : 0; }
    int DoneCount() const { return workers_ ? workers_->DoneCount() : 0; }
    int GroupNo() const { return workers_ ? workers_->GroupNo() : 0; }
    const BatchSettings& Settings() const { return settings_; }
    // The pictures of the batch that failed or were damaged so far, in the list's order once the
    // batch has finished.
    const JobOutcome& Outcome() const { return outcome_; }
    // The error that ended the finishing steps of the last batch (the report could not be
    // written), or null. Also handed to BatchEvents::FinishFailed; it never leaves the hook, since
    // a worker's hook has no one to report to.
    std::exception_ptr FinishError() const { return finishError_; }

private:
    void WorkerDone(MyThread& worker);
    void Finish();
    void FocusLastEntry();
    void PlanOutputs(std::vector<CompressJob>& jobsTopDown);
    void CarryOutcomeToRepeats();
    void SortOutcome();

    ImageList& list_;
    ReportPaths& reports_;
    BatchServices services_;
    BatchEvents events_;
    BatchSettings settings_;
    std::optional<ListLock> lock_;
    std::optional<ContinuousBatch> continuous_;
    std::unique_ptr<BatchWorkers> workers_;
    std::exception_ptr finishError_;
    JobOutcome outcome_;
    std::vector<std::string> sourcesTopDown_;
    // For each line from the top that repeats a file listed above it, that first line.
    std::vector<std::pair<size_t, size_t>> repeatsTopDown_;
};

// Runs the hooks of a started batch on a queue-driven main thread until the batch is over, then
// waits for the last worker's thread to end. The command line's and the tests' way to wait.
void WaitForBatch(const CompressBatch& batch, QueuedMainThread& mainThread);

}  // namespace velquo
