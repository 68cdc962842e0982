// Starting, stopping and reading back a velquo run on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo::test {

bool CanSendStopRequests() {
    return true;
}

std::string DecodedGbk(const std::filesystem::path& file) {
    const auto decoded = RunProgram({"iconv", "-f", "GBK", "-t", "UTF-8", file.string()});
    EXPECT_EQ(decoded.ExitCode, 0) << decoded.Errors;
    return decoded.Output;
}

bool HaveGbkDecoder() {
    return HaveProgram("iconv");
}

FifoGate::FifoGate(const std::filesystem::path& path) : path_(path) {
    if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make the pipe " + path.string());
}

FifoGate::~FifoGate() {
    if (fd_ >= 0) close(fd_);
}

void FifoGate::Open() {
    // Read and write at once: never blocks, and is the writer every reader waits for.
    if (fd_ < 0) fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
}

PipeWithoutReader::PipeWithoutReader() {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe");
    close(ends[0]);
    writeEnd_ = ends[1];
}

void PipeWithoutReader::CloseWriteEnd() {
    if (writeEnd_ >= 0) close(writeEnd_);
    writeEnd_ = -1;
}

}  // namespace velquo::test
