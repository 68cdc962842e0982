#include "support/MeasuredRun.h"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace velquo::test {

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The child starts in this process's memory (posix_spawn shares it until the exec), and the kernel
// counts that memory's high-water mark into the child's peak: bring this process's own peak down
// to what it holds now, and what it holds down to what it uses, so that only velquo is measured.
void LowerOwnPeak() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";  // resets the peak resident set size to the present one
}

}  // namespace

pid_t SpawnVelquo(const std::vector<std::string>& args, const std::filesystem::path& errorsFile,
                  int errorsFd) {
    LowerOwnPeak();
    std::vector<std::string> all{VELQUO_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errorsFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorsFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

VelquoProcess::VelquoProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                             int errorsFd)
    : errorFile_(errorFile) {
    started_ = Now();
    pid_ = SpawnVelquo(args, errorFile, errorsFd);
    if (pid_ < 0) throw std::runtime_error("cannot start velquo");
}

VelquoProcess::~VelquoProcess() {
    if (waited_) return;
    kill(pid_, SIGKILL);
    Wait();
}

std::string VelquoProcess::Errors() const {
    std::ifstream in(errorFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void VelquoProcess::Signal(int signal) const {
    if (!waited_) kill(pid_, signal);
}

void VelquoProcess::Reaped(int status, const struct rusage& usage) {
    seconds_ = Now() - started_;
    waited_ = true;
    peakKilobytes_ = usage.ru_maxrss;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    killedBy_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool VelquoProcess::Ended() {
    if (waited_) return true;
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, WNOHANG, &usage) != pid_) return false;
    Reaped(status, usage);
    return true;
}

int VelquoProcess::Wait() {
    if (waited_) return exitCode_;
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    Reaped(status, usage);
    return exitCode_;
}

RunResult RunVelquoMeasured(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    VelquoProcess process(args, scratch / "stderr.txt");
    RunResult result;
    result.ExitCode = process.Wait();
    result.Errors = process.Errors();
    result.PeakKilobytes = process.PeakKilobytes();
    result.Seconds = process.Seconds();
    return result;
}

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace velquo::test
