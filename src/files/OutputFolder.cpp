#include "files/OutputFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/Paths.h"

namespace velquo {

namespace {

// This platform's error numbers as the codes of the system the messages were written for.
int SystemErrorCode(int error) {
#ifdef _WIN32
    return error;  // already the system's own code
#endif
    switch (error) {
        case ENOENT:
        case ENOTDIR: return 3;  // path not found
        case EACCES:
        case EPERM:
        case EROFS: return 5;  // access denied
        case EMFILE:
        case ENFILE: return 4;
        case EEXIST: return 183;  // already exists (as a file)
        case ENOSPC: return 112;  // disk full
        case ENAMETOOLONG: return 206;
        default: return error;
    }
}

}  // namespace

std::string SystemErrorText(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
        default: return "I/O error " + std::to_string(code);
    }
}

void CreateOutputFolder(const std::string& folder) {
    const std::filesystem::path path = PathFromUtf8(folder);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return;
    if (!std::filesystem::create_directory(path, error) && error)
        throw FolderError(SystemErrorText(SystemErrorCode(error.value())));
    if (!error && !std::filesystem::is_directory(path, error))
        throw FolderError(SystemErrorText(SystemErrorCode(EEXIST)));
}

}  // namespace velquo
