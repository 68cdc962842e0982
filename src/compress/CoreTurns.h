#pragma once
// The cores taken in turn by the workers of one group, costliest picture first.
//
// A group has more workers than a small machine has cores. Left to share the cores evenly, the
// short pictures finish first and the longest one ends the group alone on one core while the rest
// stand idle. Started longest first, no more at once than there are cores, the short pictures fill
// the gaps instead. Every worker of the group is still alive from the start; it only waits for its
// turn before it does its work.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velquo {

class CoreTurns {
public:
    struct Need {
        uint64_t Work = 0;    // any measure, the same for the whole group
        uint64_t Memory = 0;  // of the decoders' allowance, held for the whole turn
    };
    // One need per worker of the group; at most `cores` turns at once, and turns together within
    // memoryAllowance unless only one runs.
    CoreTurns(const std::vector<Need>& needs, int cores, uint64_t memoryAllowance);

    // Blocks until the worker at index may start.
    void Wait(int index);
    // The worker at index has ended its work, or will never come for its turn.
    void Done(int index);

    // The turns granted since the last call, in the order they were granted. A pool that starts a
    // worker only once its turn is granted (WorkerPool) asks this after every ended worker.
    std::vector<int> TakeNewlyGranted();

    // The cores this machine runs threads on, at least 1.
    static int MachineCores();

private:
    void GrantTurns();  // with mutex_ held

    std::mutex mutex_;
    std::condition_variable granted_;
    std::vector<int> order_;  // worker indexes, costliest first
    std::vector<Need> needs_;
    std::vector<uint8_t> state_;  // per worker: waiting, running or ended
    std::vector<int> newlyGranted_;
    int running_ = 0;
    uint64_t memoryInUse_ = 0;
    const int cores_;
    const uint64_t memoryAllowance_;
};

// One worker's turn: Wait, then Done once, by the Release call or else by the destructor (a worker
// that is never started still has to give its turn up).
class CoreTurn {
public:
    CoreTurn() = default;
    CoreTurn(std::shared_ptr<CoreTurns> turns, int index) : turns_(std::move(turns)), index_(index) {}
    CoreTurn(CoreTurn&& other) noexcept : turns_(std::move(other.turns_)), index_(other.index_) {}
    CoreTurn& operator=(CoreTurn&&) = delete;
    ~CoreTurn() { Release(); }

    void Wait() {
        if (turns_) turns_->Wait(index_);
    }
    void Release() {
        if (turns_) turns_->Done(index_);
        turns_.reset();
    }

private:
    std::shared_ptr<CoreTurns> turns_;
    int index_ = 0;
};

}  // namespace velquo
