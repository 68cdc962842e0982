#pragma once
// The temporary files this process is writing, each from its creation until it is renamed into
// place or removed, so that a process told to end at once can take them away first and leave no
// partial file behind.

#include <cstdio>
#include <filesystem>

namespace velquo {

// Creates path, which must not exist yet, for writing and counts it as temporary; nullptr with
// errno set when it cannot. Once RemoveTemporaryFilesForExit has run, no file is created: the
// call blocks until the process ends.
std::FILE* CreateTemporaryFile(const std::filesystem::path& path);

// path has been renamed into place or removed; it is no longer this process's to remove.
void ForgetTemporaryFile(const std::filesystem::path& path);

// Removes every temporary file being written and keeps any other from being created. For the
// last moments of a process that ends without waiting for its workers.
void RemoveTemporaryFilesForExit();

}  // namespace velquo
