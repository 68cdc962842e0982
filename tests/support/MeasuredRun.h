#pragma once
// velquo run as a separate process whose peak memory and time are measured (wait4's rusage, or
// Windows' peak working set, and the wall clock), for the end-to-end tests of what hostile files
// cost (MeasuredRun_posix.cpp, MeasuredRun_windows.cpp).

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velquo::test {

// A velquo process started in the background; its standard error goes to a file.
// Starts velquo with args, standard input and output on /dev/null and standard error into
// errorsFile; returns its process id, or -1 when it could not be started.
pid_t SpawnVelquo(const std::vector<std::string>& args, const std::filesystem::path& errorsFile);

// Waits for a process SpawnVelquo started; its exit code.
int WaitForVelquo(pid_t pid);

// The steady clock in seconds, for timing runs.
double SecondsNow();

class VelquoProcess {
public:
    VelquoProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile);
    ~VelquoProcess();
    VelquoProcess(const VelquoProcess&) = delete;
    VelquoProcess& operator=(const VelquoProcess&) = delete;

    std::string Errors() const;
    // Waits for the end; the exit status (-1 when a signal ended it). Then PeakKilobytes and
    // Seconds tell what the run cost.
    int Wait();
    long PeakKilobytes() const { return peakKilobytes_; }
    double Seconds() const { return seconds_; }

private:
    std::filesystem::path errorFile_;
    pid_t pid_ = 0;
    bool waited_ = false;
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
