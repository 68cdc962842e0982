#include "cli/StopSignals.h"

#include <csignal>
#include <cstring>

#ifndef _WIN32
#include <pthread.h>
#include <unistd.h>
#endif

#include "files/TemporaryFiles.h"

namespace velquo {

int ExitCodeForSignal(int signal) {
    return 128 + signal;
}

const char* StopSignals::SignalName() const {
    return signal_ == SIGINT ? "SIGINT" : "SIGTERM";
}

#ifdef _WIN32

// Windows has no SIGTERM to send a console program and no sigwait; Ctrl+C ends the process as usual.
StopSignals::StopSignals() = default;
StopSignals::~StopSignals() = default;
void StopSignals::Wait() {}
void StopSignals::EndAtOnce(int signal) {
    RemoveTemporaryFilesForExit();
    std::_Exit(ExitCodeForSignal(signal));
}

#else

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
    waiter_ = std::thread([this] { Wait(); });
}

StopSignals::~StopSignals() {
    // The waiter is woken by a signal sent to it alone; a signal from outside after this point is
    // left to its default action once the mask is back.
    closing_ = true;
    pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void StopSignals::Wait() {
    const sigset_t set = StopSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        if (closing_) return;
        if (!running_ || requested_) EndAtOnce(signal);
        signal_ = signal;
        requested_ = true;
    }
}

void StopSignals::EndAtOnce(int signal) {
    RemoveTemporaryFilesForExit();
    const char* text = signal == SIGINT ? "\nvelquo: stopped by SIGINT\n" : "\nvelquo: stopped by SIGTERM\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    _exit(ExitCodeForSignal(signal));
}

#endif

}  // namespace velquo
