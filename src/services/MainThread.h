#pragma once

#include <functional>

namespace velquo {

// Runs work on the program's main thread. A worker hands its completion hook here and is held
// until the hook has returned. The window supplies an event-loop version; the command line and
// the tests use QueuedMainThread.
class MainThread {
public:
    virtual ~MainThread() = default;
    // Runs hook on the main thread and returns when it has returned. Called on the main thread
    // itself, runs it at once.
    virtual void RunAndWait(std::function<void()> hook) = 0;
};

}  // namespace velquo
