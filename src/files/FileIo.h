#pragma once
// Whole-file reading (sources are only ever opened for reading) and atomic replacement of outputs.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velquo {

// A file could not be read or written; what() names the file and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when a file (not a folder or other special file) is at path (UTF-8).
bool FileExistsAt(const std::string& path);

// The whole file, or a FileError. Fails with FileError when the file is larger than maxBytes.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes = UINTMAX_MAX);

// Writes bytes to a temporary file beside path (of a short name of its own, so any name the file
// system allows for path works), syncs it, renames it over path and syncs the folder, so that
// path holds either its old contents or all of the new ones, also after a power cut. On failure
// the temporary file is removed and FileError thrown.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace velquo
