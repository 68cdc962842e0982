#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "services/MainThread.h"

namespace velquo {

// A MainThread without an event loop: hooks wait in a queue until the main thread (the one that
// made this object) runs them with ProcessPending or WaitAndProcess.
class QueuedMainThread : public MainThread {
public:
    QueuedMainThread();
    void RunAndWait(std::function<void()> hook) override;

    // Runs the hooks waiting now; returns how many ran. Main thread only.
    int ProcessPending();
    // Waits until at least one hook is queued, then runs all that wait. Main thread only.
    int WaitAndProcess();

private:
    struct Task {
        std::function<void()> Hook;
        std::promise<void> Done;
    };
    std::thread::id mainId_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Task> tasks_;
};

}  // namespace velquo
