#pragma once
// Stop requests during a command: SIGINT, SIGTERM and SIGHUP (the terminal gone, taken as SIGTERM
// is) on POSIX systems, Ctrl+C and Ctrl+Break on a Windows console, and a standard stream whose
// reader has gone (EPIPE, on Windows ERROR_NO_DATA: `velquo … 2>&1 | head -1`; SIGPIPE itself is ignored).
// Each system's part (StopSignals_posix.cpp, StopSignals_windows.cpp) takes them outside any signal handler's
// narrow limits and hands them to Take, which holds the rules: before the pictures start, a request
// ends the process at once. While they run, the first one asks the run to stop: a line on standard
// error says so, no picture starts any more, the ones at work finish, the summary is printed, the
// exit code is 128 + the signal's number. A second one ends the process at once. Ending at once
// always removes the temporary files being written first, so no partial file is left.

#include <atomic>
#include <cstdio>
#include <memory>

namespace velquo {

// POSIX's numbers for the hang-up and the broken pipe, the same on every system that has them; the
// exit code follows them as a shell reports a process those signals ended.
inline constexpr int HangUpSignal = 1;
inline constexpr int BrokenPipeSignal = 13;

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
    // "SIGINT", "SIGTERM", "SIGHUP" or "SIGPIPE".
    const char* SignalName() const;

    // A stop request of signal's kind (SIGINT, SIGTERM, SIGHUP), from the system's part, under the
    // rules above.
    void Take(int signal);
    // Removes the temporary files being written, says why on standard error and ends the process.
    [[noreturn]] static void EndAtOnce(int signal);

    // Call after writing to standard output or standard error: when the write failed because the
    // stream's reader has gone, that is a stop request (SIGPIPE's number) to the StopSignals alive,
    // unless one came already; its later failures ask nothing more.
    static void CheckStream(std::FILE* stream);

private:
    // Whether the failed write just before found its pipe's reader gone (the system's part).
    static bool WriteFoundNoReader();

    class Listener;  // the system's way of hearing the requests
    // Makes this the StopSignals that CheckStream tells, while it lives.
    class Registration {
    public:
        explicit Registration(StopSignals* signals);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
    };

    std::atomic<bool> running_{false};
    std::atomic<bool> requested_{false};
    std::atomic<int> signal_{0};
    Registration registration_{this};  // before the listener, which may call Take at once
    std::unique_ptr<Listener> listener_;
};

// The exit code for a run ended by signal: 128 + its number (129 SIGHUP, 130 SIGINT, 141 SIGPIPE,
// 143 SIGTERM).
int ExitCodeForSignal(int signal);

}  // namespace velquo
