#include "compress/GroupedWorkers.h"

#include <algorithm>

#include "compress/WorkEstimate.h"
#include "compress/WorkerMemory.h"
#include "imaging/io/DecodeMemoryBudget.h"
#include "services/QueuedMainThread.h"

namespace velquo {

GroupedWorkers::GroupedWorkers(std::vector<CompressJob> jobsTopDown, MainThread& mainThread,
                               WorkerEnded onEnded)
    : jobs_(std::move(jobsTopDown)), mainThread_(mainThread), onEnded_(std::move(onEnded)) {}

void GroupedWorkers::Start() {
    doneCount_ = 0;
    groupNo_ = 0;
    StartGroup();
}

void GroupedWorkers::StartGroup() {
    // A group none of whose workers started is over at once; the next one starts from this loop
    // rather than from within, so a long run of refusals costs no stack.
    startingGroup_ = true;
    do {
        nextGroupDue_ = false;
        StartOneGroup();
    } while (nextGroupDue_);
    startingGroup_ = false;
}

void GroupedWorkers::StartOneGroup() {
    const int first = GroupSize * groupNo_;
    const int end = std::min(first + GroupSize, TotalCount());
    std::vector<CoreTurns::Need> needs;
    uint64_t memory = 0;
    for (int p = first; p < end; ++p) {
        const SourceEstimate estimate = EstimateSource(JobAt(p).SourcePath);
        needs.push_back({estimate.Work, estimate.WholePictureBytes});
        memory += estimate.WholePictureBytes;
    }
    PrepareWorkerMemory(memory);
    auto turns =
        std::make_shared<CoreTurns>(needs, CoreTurns::MachineCores(), DecodeMemoryBudget::SharedBytes);
    // Every turn exists before the first worker starts: a worker that fails to start gives up its
    // turn as its exception passes, so no started worker waits for it.
    std::vector<CoreTurn> turnOf;
    for (int p = first; p < end; ++p) turnOf.emplace_back(turns, p - first);
    // A picture whose thread the system refused is a failed picture. It is counted once the whole
    // group has been started, so no hook of this group runs before its last worker is created.
    std::vector<std::unique_ptr<MyThread>> notStarted;
    for (int p = first; p < end; ++p) {
        try {
            StartWorker(p, std::move(turnOf[static_cast<size_t>(p - first)]));
        } catch (const std::exception& error) {
            notStarted.push_back(MyThread::NotStarted(JobAt(p), error.what(), mainThread_));
        }
    }
    for (const std::unique_ptr<MyThread>& worker : notStarted) WorkerDone(*worker);
}

const CompressJob& GroupedWorkers::JobAt(int position) const {
    return jobs_[static_cast<size_t>(TotalCount() - 1 - position)];
}

void GroupedWorkers::StartWorker(int position, CoreTurn turn) {
    if (onStarting_) onStarting_(position);
    MyThread::Create(
        JobAt(position), [this](MyThread& worker) { WorkerDone(worker); }, mainThread_, std::move(turn));
}

void GroupedWorkers::WorkerDone(MyThread& worker) {
    ++doneCount_;
    if (onEnded_) onEnded_(worker);
    if (!stopped_ && doneCount_ < TotalCount() && doneCount_ % GroupSize == 0) {
        ++groupNo_;
        if (startingGroup_)
            nextGroupDue_ = true;
        else
            StartGroup();
    }
}

void RunGroupedToEnd(std::vector<CompressJob> jobsTopDown, QueuedMainThread& mainThread,
                     const GroupedWorkers::WorkerEnded& onEnded) {
    GroupedWorkers workers(std::move(jobsTopDown), mainThread, onEnded);
    workers.Start();
    while (!workers.Finished()) mainThread.WaitAndProcess();
    MyThread::WaitUntilNoneAlive();
}

}  // namespace velquo
