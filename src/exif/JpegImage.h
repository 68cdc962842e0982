#pragma once
// A JPEG file held in memory with the size its frame header gives; no pixels are decoded.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace velquo {

struct JpegImage {
    std::vector<uint8_t> Bytes;  // the file exactly as read
    int32_t Width = 0;
    int32_t Height = 0;
};

class NotJpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the whole file and its frame header. FileError when it cannot be read, NotJpegError when it
// holds no JPEG stream with a frame header.
JpegImage LoadJpegImage(const std::filesystem::path& path);

struct JpegFrameSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
// The size in the frame header of the JPEG stream in bytes, or nothing when it holds none.
std::optional<JpegFrameSize> ReadJpegFrameSize(std::span<const uint8_t> bytes);

}  // namespace velquo
