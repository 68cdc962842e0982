#pragma once
// velquo run as a separate process whose peak memory and time are measured (wait4's rusage, or
// Windows' peak working set, and the wall clock), for the end-to-end tests of what hostile files
// cost and of how a run stops (MeasuredRun_posix.cpp, MeasuredRun_windows.cpp).

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velquo::test {

// Starts velquo with args, standard input and output on the null device and standard error into
// errorsFile (or onto the descriptor errorsFd, when it is not -1); returns its process id, or -1
// when it could not be started.
pid_t SpawnVelquo(const std::vector<std::string>& args, const std::filesystem::path& errorsFile,
                  int errorsFd = -1);

// The steady clock in seconds, for timing runs.
double SecondsNow();

// A velquo process started in the background, its standard error going to a file (or a
// descriptor). Killed and reaped when it goes unwaited, so that a failing test never hangs on it.
class VelquoProcess {
public:
    VelquoProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                  int errorsFd = -1);
    ~VelquoProcess();
    VelquoProcess(const VelquoProcess&) = delete;
    VelquoProcess& operator=(const VelquoProcess&) = delete;

    std::string Errors() const;
    // Sends it a signal (POSIX); nothing where a test has no way to send one (see
    // CanSendStopRequests).
    void Signal(int signal) const;
    // Whether it has ended (and been reaped: Wait then returns at once).
    bool Ended();
    // Waits for the end; the exit status (-1 when a signal ended it, KilledBy telling which). Then
    // PeakKilobytes and Seconds tell what the run cost.
    int Wait();
    int KilledBy() const { return killedBy_; }
    long PeakKilobytes() const { return peakKilobytes_; }
    double Seconds() const { return seconds_; }

private:
    void Reaped(int exitCode, int killedBy, long peakKilobytes);

    std::filesystem::path errorFile_;
    pid_t pid_ = 0;
    bool waited_ = false;
    int exitCode_ = -1;
    int killedBy_ = 0;
    long peakKilobytes_ = 0;
    double seconds_ = 0;
    double started_ = 0;
};

struct RunResult {
    int ExitCode = -1;
    std::string Errors;
    long PeakKilobytes = 0;
    double Seconds = 0;
};

// `velquo args...` waited for; its standard error is kept in scratch/stderr.txt.
RunResult RunVelquoMeasured(const std::vector<std::string>& args, const std::filesystem::path& scratch);

// True in a build under AddressSanitizer, ThreadSanitizer or the like, whose shadow memory alone
// exceeds the memory figures the plain build is held to.
bool SanitizedBuild();

}  // namespace velquo::test
