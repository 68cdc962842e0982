#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "support/MeasuredRun.h"

extern char** environ;

namespace velquo::test {

namespace {

// The child starts in this process's memory (posix_spawn shares it until the exec), and Linux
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

VelquoProcess::~VelquoProcess() {
    if (waited_) return;
    kill(pid_, SIGKILL);
    Wait();
}

void VelquoProcess::Signal(int signal) const {
    if (!waited_) kill(pid_, signal);
}

namespace {

int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SignalOf(int status) {
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

bool VelquoProcess::Ended() {
    if (waited_) return true;
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, WNOHANG, &usage) != pid_) return false;
    Reaped(ExitCodeOf(status), SignalOf(status), usage.ru_maxrss);
    return true;
}

int VelquoProcess::Wait() {
    if (waited_) return exitCode_;
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    Reaped(ExitCodeOf(status), SignalOf(status), usage.ru_maxrss);
    return exitCode_;
}

}  // namespace velquo::test
