#pragma once
// Compression workers in groups of five. Jobs are taken from the bottom of their list upwards
// (position p is the job at index count - 1 - p); a group starts only when every worker of the
// group before it has ended, from within the hook of the one that ended last. Within a group the
// workers take the cores in turn, the most decoding work first, as far as the decoders' memory
// allowance lets them (CoreTurns, WorkEstimate). Everything here runs on the main thread.

#include <functional>
#include <vector>

#include "compress/BatchWorkers.h"
#include "compress/CompressJob.h"
#include "compress/Thread.h"
#include "services/MainThread.h"

namespace velquo {

class GroupedWorkers : public BatchWorkers {
public:
    static constexpr int GroupSize = 5;

    GroupedWorkers(std::vector<CompressJob> jobsTopDown, MainThread& mainThread, WorkerEnded onEnded);
    GroupedWorkers(const GroupedWorkers&) = delete;
    GroupedWorkers& operator=(const GroupedWorkers&) = delete;

    // Set before Start; empty for none.
    void SetWorkerStarting(WorkerStarting onStarting) override { onStarting_ = std::move(onStarting); }

    // Starts group 0. With no jobs the run is finished at once.
    void Start() override;

    int TotalCount() const override { return static_cast<int>(jobs_.size()); }
    int DoneCount() const override { return doneCount_; }
    int GroupNo() const override { return groupNo_; }

    // The program is closing: the workers alive run to their end, no later group starts.
    void StopNewGroups() override { stopped_ = true; }

private:
    void StartGroup();
    void StartOneGroup();
    const CompressJob& JobAt(int position) const;
    void StartWorker(int position, CoreTurn turn);
    void WorkerDone(MyThread& worker);

    std::vector<CompressJob> jobs_;
    MainThread& mainThread_;
    WorkerEnded onEnded_;
    WorkerStarting onStarting_;
    int doneCount_ = 0;
    int groupNo_ = 0;
    bool stopped_ = false;
    bool startingGroup_ = false;
    bool nextGroupDue_ = false;
};

// Runs every job to its end on a queue-driven main thread (the command line's and the tests'),
// returning when the last worker's thread has ended.
class QueuedMainThread;
void RunGroupedToEnd(std::vector<CompressJob> jobsTopDown, QueuedMainThread& mainThread,
                     const GroupedWorkers::WorkerEnded& onEnded);

}  // namespace velquo
