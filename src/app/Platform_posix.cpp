// The running executable and its birth time, and the default folder root, on Linux (and macOS).

#include "app/Platform.h"

#include <cstdlib>

#include "files/Paths.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace velquo {

#if defined(__APPLE__)

std::filesystem::path ExecutablePath() {
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(buffer.c_str(), error);
    return error ? std::filesystem::path(buffer.c_str()) : path;
}

std::optional<std::time_t> FileBirthTime(const std::filesystem::path& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return info.st_birthtimespec.tv_sec;
}

#else

std::filesystem::path ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::optional<std::time_t> FileBirthTime(const std::filesystem::path& path) {
    struct statx info;
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) != 0) return std::nullopt;
    if ((info.stx_mask & STATX_BTIME) == 0) return std::nullopt;
    return static_cast<std::time_t>(info.stx_btime.tv_sec);
}

#endif

std::string DefaultFolderRoot() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return "/tmp/";
    return WithTrailingSeparator(home);
}

}  // namespace velquo
