#pragma once
// A continuous pool: at most `jobs` workers at work, and the moment one ends the next starts. There
// is no group to wait for, so no core idles while pictures remain. Which picture is next is
// CoreTurns' choice: the costliest waiting one whose decoding memory fits beside the running ones.
// A worker's thread is made only once its turn is granted, so however many pictures there are, the
// threads number the jobs at work plus those that have done theirs and wait for their hook.
// Everything here runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compress/CoreTurns.h"

namespace velquo {

class WorkerPool {
public:
    // The decoders' memory the workers at work may hold together: below the process-wide allowance
    // (DecodeMemoryBudget), since a pool keeps its places filled to the end and so meets every pair
    // of large progressive pictures that fits, where groups met few of them. 96 MiB takes the
    // largest photos of the corpus (a 16-megapixel 4:4:4 progressive JPEG holds 96 MiB of
    // coefficients) beside any baseline one, whose rows stream, and keeps two large progressive
    // ones apart; the other core works on smaller pictures meanwhile.
    static constexpr uint64_t MemoryAllowance = uint64_t{96} << 20;

    // Starts the worker for index, handing it its turn, already granted. Throws when the system
    // gives no thread.
    using StartWorker = std::function<void(int index, CoreTurn turn)>;
    // A worker could not be started; the pool has counted it as ended. Main thread.
    using StartFailed = std::function<void(int index, const std::string& reason)>;

    // One need per picture; jobs below 1 count as 1.
    WorkerPool(const std::vector<CoreTurns::Need>& needs, int jobs, StartWorker start, StartFailed failed);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts the first workers. With no pictures the pool is finished at once.
    void Start() { StartGranted(); }
    // A worker the pool started has ended (its turn already given up); call from its hook.
    void CountEnded() { ++doneCount_; }
    // Starts the workers whose turns have been granted since; call after CountEnded.
    void StartGranted();
    // No worker starts any more; those at work run to their end.
    void Stop() { stopped_ = true; }

    bool Stopped() const { return stopped_; }
    int TotalCount() const { return totalCount_; }
    int DoneCount() const { return doneCount_; }
    bool Finished() const { return doneCount_ >= totalCount_; }

private:
    std::shared_ptr<CoreTurns> turns_;
    StartWorker start_;
    StartFailed failed_;
    int totalCount_;
    int doneCount_ = 0;
    bool stopped_ = false;
    bool starting_ = false;
};

}  // namespace velquo
