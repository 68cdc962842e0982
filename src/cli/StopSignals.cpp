#include "cli/StopSignals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "files/TemporaryFiles.h"

namespace velquo {

int ExitCodeForSignal(int signal) {
    return 128 + signal;
}

const char* StopSignals::SignalName() const {
    return signal_ == SIGINT ? "SIGINT" : "SIGTERM";
}

void StopSignals::Take(int signal) {
    if (!running_ || requested_) EndAtOnce(signal);
    signal_ = signal;
    requested_ = true;
}

void StopSignals::EndAtOnce(int signal) {
    RemoveTemporaryFilesForExit();
    // Called on a thread of its own, never inside a signal handler: the C stream may be used.
    std::fputs(signal == SIGINT ? "\nvelquo: stopped by SIGINT\n" : "\nvelquo: stopped by SIGTERM\n", stderr);
    std::fflush(stderr);
    std::_Exit(ExitCodeForSignal(signal));
}

}  // namespace velquo
