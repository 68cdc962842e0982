#include "files/FileDates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/FileIo.h"
#include "files/Paths.h"

namespace velquo {

void CopyFileDates(const std::filesystem::path& source, const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0)
        throw FileError(Utf8FromPath(source) + ": cannot read its dates: " + std::strerror(errno));
    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0)
        throw FileError(Utf8FromPath(target) + ": cannot set its dates: " + std::strerror(errno));
}

}  // namespace velquo
