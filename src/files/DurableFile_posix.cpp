#include "files/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velquo {

namespace {

// Makes a rename in folder durable: the folder's entry is synced after it.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

unsigned CurrentProcessId() {
    return static_cast<unsigned>(::getpid());
}

int WriteSyncAndClose(std::FILE* file, std::span<const uint8_t> bytes) {
    // Straight to the descriptor: nothing is buffered in the stream, so the sync covers it all.
    const int fd = ::fileno(file);
    int reason = 0;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (reason == 0 && ::fsync(fd) != 0) reason = errno;
    if (std::fclose(file) != 0 && reason == 0) reason = errno;
    return reason;
}

std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) SyncFolder(to.parent_path());
    return error;
}

}  // namespace velquo
