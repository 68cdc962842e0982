#pragma once
// A source file's bytes, read where they are needed. The row readers of PNG and BMP take their
// data through this, so a large picture file is never copied whole into memory; a picture already
// in memory serves the same readers.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

namespace velquo {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual uint64_t Size() const = 0;

    // Copies the bytes from offset into out; returns how many there were (fewer only past the
    // end). Throws ImagingError(Win32Error) when the file cannot be read.
    virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const = 0;

    // All of the bytes, when they are already in memory (empty otherwise).
    virtual std::span<const uint8_t> InMemory() const { return {}; }
};

// Bytes in memory, which must outlive it.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;
    std::span<const uint8_t> InMemory() const override { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};

// A file opened for reading only. Fails as ReadImageFile does: FileNotFound when it is missing or
// unreadable, AccessDenied when not permitted or a folder, with the system's error code.
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(const std::filesystem::path& path);
    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

private:
    mutable std::ifstream in_;  // one reader at a time, as every source is read by one worker
    uint64_t size_ = 0;
};

// Up to count bytes from offset (fewer past the end).
std::vector<uint8_t> ReadBytes(const ByteSource& source, uint64_t offset, size_t count);

// The first count bytes (all of them when there are fewer); OutOfMemory when there is no room
// for them.
std::vector<uint8_t> ReadLeadingBytes(const ByteSource& source, uint64_t count);

// All of the bytes; OutOfMemory when there is no room for them.
std::vector<uint8_t> ReadAllBytes(const ByteSource& source);

}  // namespace velquo
