#pragma once
// Stop requests during a command: SIGINT and SIGTERM on POSIX systems, Ctrl+C and Ctrl+Break on a
// Windows console. Each system's part (StopSignals_posix.cpp, StopSignals_windows.cpp) takes them
// outside any signal handler's narrow limits and hands them to Take, which holds the rules: before
// the pictures start, a request ends the process at once. While they run, the first one asks the
// run to stop: no picture starts any more, the ones at work finish, the summary is printed, the
// exit code is 128 + the signal's number. A second one ends the process at once. Ending at once
// always removes the temporary files being written first, so no partial file is left.

#include <atomic>
#include <memory>

namespace velquo {

class StopSignals {
public:
    // Make it before any other thread: on POSIX systems threads take the blocked signals from the
    // one that makes them.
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

    // A stop request of signal's kind (SIGINT or SIGTERM), from the system's part, under the rules above.
    void Take(int signal);
    // Removes the temporary files being written, says why on standard error and ends the process.
    [[noreturn]] static void EndAtOnce(int signal);

private:
    class Listener;  // the system's way of hearing the requests

    std::atomic<bool> running_{false};
    std::atomic<bool> requested_{false};
    std::atomic<int> signal_{0};
    std::unique_ptr<Listener> listener_;
};

// The exit code for a run ended by signal: 130 for SIGINT, 143 for SIGTERM.
int ExitCodeForSignal(int signal);

}  // namespace velquo
