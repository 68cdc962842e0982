#include "imaging/io/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "imaging/io/Status.h"

namespace velquo {

size_t MemoryByteSource::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    if (offset >= bytes_.size() || out.empty()) return 0;
    const size_t count = std::min<uint64_t>(out.size(), bytes_.size() - offset);
    std::memcpy(out.data(), bytes_.data() + offset, count);
    return count;
}

FileByteSource::FileByteSource(const std::filesystem::path& path) {
    in_.open(path, std::ios::binary);
    if (!in_) {
        const int code = errno;
        throw ImagingError(code == EACCES || code == EPERM ? Status::AccessDenied : Status::FileNotFound,
                           code);
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw ImagingError(Status::AccessDenied, EISDIR);
    in_.seekg(0, std::ios::end);
    const std::streamoff size = in_.tellg();
    if (size < 0) throw ImagingError(Status::Win32Error);
    size_ = static_cast<uint64_t>(size);
}

size_t FileByteSource::ReadAt(uint64_t offset, std::span<uint8_t> out) const {
    if (offset >= size_ || out.empty()) return 0;
    const size_t count = std::min<uint64_t>(out.size(), size_ - offset);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    // A file cut short since it was opened reads as ending where it now ends.
    const auto got = static_cast<size_t>(std::max<std::streamsize>(0, in_.gcount()));
    if (got < count && in_.bad()) throw ImagingError(Status::Win32Error, errno);
    return got;
}

std::vector<uint8_t> ReadBytes(const ByteSource& source, uint64_t offset, size_t count) {
    const uint64_t size = source.Size();
    std::vector<uint8_t> bytes(offset >= size ? 0 : std::min<uint64_t>(count, size - offset));
    bytes.resize(source.ReadAt(offset, bytes));
    return bytes;
}

std::vector<uint8_t> ReadLeadingBytes(const ByteSource& source, uint64_t count) {
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(std::min(count, source.Size())));
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    } catch (const std::length_error&) {
        throw ImagingError(Status::OutOfMemory);
    }
    bytes.resize(source.ReadAt(0, bytes));
    return bytes;
}

std::vector<uint8_t> ReadAllBytes(const ByteSource& source) {
    return ReadLeadingBytes(source, source.Size());
}

}  // namespace velquo
