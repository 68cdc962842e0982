#include "files/TemporaryFiles.h"

#include "files/FileOpen.h"

#include <mutex>
#include <set>

namespace velquo {

namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::filesystem::path>& Registry() {
    static std::set<std::filesystem::path> paths;
    return paths;
}

}  // namespace

std::FILE* CreateTemporaryFile(const std::filesystem::path& path) {
    // Created under the lock: a file is either known here or not made yet, never in between.
    std::lock_guard lock(RegistryMutex());
    std::FILE* file = OpenFile(path, "wbx");
    if (file != nullptr) Registry().insert(path);
    return file;
}

void ForgetTemporaryFile(const std::filesystem::path& path) {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(path);
}

void RemoveTemporaryFilesForExit() {
    // The lock is never given back: the process is about to end.
    RegistryMutex().lock();
    for (const std::filesystem::path& path : Registry()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    Registry().clear();
}

}  // namespace velquo
