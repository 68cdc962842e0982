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

#include "files/Paths.h"
#include "files/TemporaryFiles.h"

namespace velquo {

namespace {

std::string Describe(const std::filesystem::path& path, const std::string& reason) {
    return Utf8FromPath(path) + ": " + reason;
}

// A name beside the target that no other writer in this process or another one will pick.
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path temp = path;
    temp += ".velquo-" + std::to_string(stamp) + "-" + std::to_string(thread % 100000) + "-" +
            std::to_string(counter.fetch_add(1)) + ".tmp";
    return temp;
}

}  // namespace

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
    const std::filesystem::path temp = TemporaryPathBeside(path);
    {
        std::FILE* file = CreateTemporaryFile(temp);
        if (file == nullptr) throw FileError(Describe(path, std::strerror(errno)));
        const bool written =
            bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const int writeErrno = errno;
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) {
            const int reason = written ? errno : writeErrno;
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            ForgetTemporaryFile(temp);
            throw FileError(Describe(path, std::strerror(reason)));
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    }
    ForgetTemporaryFile(temp);
    if (error) throw FileError(Describe(path, error.message()));
}

}  // namespace velquo
