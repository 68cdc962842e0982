#pragma once
// How a compression batch runs its workers: in the window's groups of five (GroupedWorkers) or as
// one continuous pool (ContinuousWorkers, the command line). Either way jobs are addressed by
// position (p = 0 is the bottom entry) and every ended worker is told on the main thread.

#include <functional>

#include "compress/Thread.h"

namespace velquo {

class BatchWorkers {
public:
    // Called on the main thread for every ended worker, after DoneCount has counted it.
    using WorkerEnded = std::function<void(MyThread&)>;
    // Called on the main thread just before the worker for a position is created. A worker the
    // system refuses to start ends as a failed one, so every run finishes.
    using WorkerStarting = std::function<void(int position)>;

    virtual ~BatchWorkers() = default;

    // Set before Start; empty for none.
    virtual void SetWorkerStarting(WorkerStarting onStarting) = 0;
    // Starts the first workers. With no jobs the run is finished at once.
    virtual void Start() = 0;
    // The program is closing or was told to stop: the workers alive run to their end, no other
    // starts.
    virtual void StopNewGroups() = 0;

    virtual int TotalCount() const = 0;
    virtual int DoneCount() const = 0;
    virtual int GroupNo() const = 0;
    bool Finished() const { return DoneCount() >= TotalCount(); }
};

}  // namespace velquo
