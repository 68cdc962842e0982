#include "compress/GroupedWorkers.h"

#include <algorithm>

#include "compress/WorkEstimate.h"
#include "compress/WorkerMemory.h"
#include "imaging/DecodeMemoryBudget.h"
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
    // Every turn exists before the first worker starts: should a worker fail to start, the turns
    // of those after it are given up as the exception passes, so no started worker waits for them.
    std::vector<CoreTurn> turnOf;
    for (int p = first; p < end; ++p) turnOf.emplace_back(turns, p - first);
    for (int p = first; p < end; ++p) StartWorker(p, std::move(turnOf[static_cast<size_t>(p - first)]));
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
