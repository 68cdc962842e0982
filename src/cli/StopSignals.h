#pragma once
// SIGINT and SIGTERM during a command. They are blocked in every thread and taken by one thread of
// their own, so nothing runs in a signal handler's narrow limits. Before the pictures start, a
// signal ends the process at once. While they run, the first one asks the run to stop: no picture
// starts any more, the ones at work finish, the summary is printed, the exit code is 128 + the
// signal's number. A second one ends the process at once. Ending at once always removes the
// temporary files being written first, so no partial file is left.

#include <atomic>
#include <thread>

#ifndef _WIN32
#include <csignal>
#endif

namespace velquo {

class StopSignals {
public:
    // Make it before any other thread: threads take the blocked signals from the one that makes them.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on the first signal asks the run to stop instead of ending the process.
    void PicturesStarting() { running_ = true; }

    // True once a signal asked the run to stop; ContinuousWorkers reads it before every start.
    const std::atomic<bool>& Requested() const { return requested_; }
    // The first signal's number, 0 before one came.
    int Signal() const { return signal_; }
    // "SIGINT" or "SIGTERM".
    const char* SignalName() const;

private:
    void Wait();
    [[noreturn]] void EndAtOnce(int signal);

    std::atomic<bool> running_{false};
    std::atomic<bool> requested_{false};
    std::atomic<int> signal_{0};
    std::atomic<bool> closing_{false};
    std::thread waiter_;
#ifndef _WIN32
    sigset_t previousMask_{};
#endif
};

// The exit code for a run ended by signal: 130 for SIGINT, 143 for SIGTERM.
int ExitCodeForSignal(int signal);

}  // namespace velquo
