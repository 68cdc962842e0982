#include "files/FileIo.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include "files/DurableFile.h"
#include "files/Paths.h"
#include "files/TemporaryFiles.h"

namespace velquo {

namespace {

std::string Describe(const std::filesystem::path& path, const std::string& reason) {
    return Utf8FromPath(path) + ": " + reason;
}

// A short name beside the target, so that any name the file system allows for the target can
// still be written; opened exclusively, so no other writer in this or another process shares it.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    const auto stamp = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t mixed = (stamp * 0x9E3779B97F4A7C15ull) ^ (uint64_t{thread} << 7) ^
                           (uint64_t{counter.fetch_add(1)} << 40) ^ (uint64_t{CurrentProcessId()} << 20) ^
                           attempt;
    char name[32];
    std::snprintf(name, sizeof name, ".vq%012llx.tmp",
                  static_cast<unsigned long long>(mixed & 0xFFFFFFFFFFFFull));
    return path.parent_path() / name;
}

// Writes bytes to a new file at temp (counted as temporary, see TemporaryFiles) and syncs it, so
// that after the rename the name never stands for a file whose data the system still holds back.
// Returns an errno, 0 when written.
int WriteAndSync(const std::filesystem::path& temp, std::span<const uint8_t> bytes) {
    std::FILE* file = CreateTemporaryFile(temp);
    if (file == nullptr) return errno;
    return WriteSyncAndClose(file, bytes);
}

}  // namespace

bool FileExistsAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(PathFromUtf8(path), error);
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path, uintmax_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(Describe(path, std::strerror(errno)));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw FileError(Describe(path, "cannot tell the file's size"));
    if (static_cast<uintmax_t>(size) > maxBytes) throw FileError(Describe(path, "file too large"));
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw FileError(Describe(path, "read error"));
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::path temp;
    int reason = EEXIST;
    for (unsigned attempt = 0; attempt < 16 && reason == EEXIST; ++attempt) {
        temp = TemporaryPathBeside(path, attempt);
        reason = WriteAndSync(temp, bytes);
    }
    if (reason != 0) {
        if (reason != EEXIST) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            ForgetTemporaryFile(temp);
        }
        throw FileError(Describe(path, std::strerror(reason)));
    }
    const std::error_code error = ReplaceDurably(temp, path);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    ForgetTemporaryFile(temp);
    if (error) throw FileError(Describe(path, error.message()));
}

}  // namespace velquo
