#include "compress/GroupedWorkers.h"

#include <algorithm>

#include "compress/QueuedMainThread.h"

namespace velquo {

GroupedWorkers::GroupedWorkers(std::vector<CompressJob> jobsTopDown, MainThread& mainThread,
                               WorkerEnded onEnded)
    : jobs_(std::move(jobsTopDown)), mainThread_(mainThread), onEnded_(std::move(onEnded)) {}

void GroupedWorkers::Start() {
    doneCount_ = 0;
    groupNo_ = 0;
    for (int p = 0; p < std::min(TotalCount(), GroupSize); ++p) StartWorker(p);
}

void GroupedWorkers::StartWorker(int position) {
    if (position > TotalCount() - 1) return;
    if (onStarting_) onStarting_(position);
    MyThread::Create(
        jobs_[static_cast<size_t>(TotalCount() - 1 - position)],
        [this](MyThread& worker) { WorkerDone(worker); }, mainThread_);
}

void GroupedWorkers::WorkerDone(MyThread& worker) {
    ++doneCount_;
    if (onEnded_) onEnded_(worker);
    if (!stopped_ && doneCount_ < TotalCount() && doneCount_ % GroupSize == 0) {
        ++groupNo_;
        for (int p = GroupSize * groupNo_; p < GroupSize * groupNo_ + GroupSize && p < TotalCount(); ++p)
            StartWorker(p);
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
