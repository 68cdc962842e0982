#include "support/MeasuredRun.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velquo::test {

double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

VelquoProcess::VelquoProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                             int errorsFd)
    : errorFile_(errorFile) {
    started_ = SecondsNow();
    pid_ = SpawnVelquo(args, errorFile, errorsFd);
    if (pid_ < 0) throw std::runtime_error("cannot start velquo");
}

std::string VelquoProcess::Errors() const {
    std::ifstream in(errorFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void VelquoProcess::Reaped(int exitCode, int killedBy, long peakKilobytes) {
    seconds_ = SecondsNow() - started_;
    waited_ = true;
    exitCode_ = exitCode;
    killedBy_ = killedBy;
    peakKilobytes_ = peakKilobytes;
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
