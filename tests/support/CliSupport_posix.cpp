// Starting, stopping and reading back a velquo run on POSIX systems.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "files/Paths.h"
#include "support/CliSupport.h"
#include "support/MeasuredRun.h"

namespace velquo::test {

bool CanSendStopRequests() {
    return true;
}

std::string DecodedReport(const std::filesystem::path& folder) {
    const auto decoded =
        RunProgram({"iconv", "-f", "GBK", "-t", "UTF-8", (folder / PathFromUtf8("图片说明.html")).string()});
    EXPECT_EQ(decoded.ExitCode, 0) << decoded.Errors;
    return decoded.Output;
}

RunningVelquo::RunningVelquo(std::vector<std::string> args, const std::filesystem::path& errorsFile) {
    pid_ = SpawnVelquo(args, errorsFile);
}

RunningVelquo::~RunningVelquo() {
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

void RunningVelquo::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

int RunningVelquo::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace velquo::test
