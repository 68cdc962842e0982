#include "compress/WorkEstimate.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "files/Paths.h"

namespace velquo {

namespace {

struct JpegFrame {
    uint32_t Width = 0, Height = 0;
    bool Progressive = false;
};

// Walks the markers from the start of the file to the frame header, stepping over every section
// by its length. False when the stream is no JPEG or ends before a frame.
bool ReadJpegFrame(std::ifstream& in, JpegFrame& frame) {
    std::array<unsigned char, 2> start{};
    if (!in.read(reinterpret_cast<char*>(start.data()), 2) || start[0] != 0xFF || start[1] != 0xD8) return false;
    for (int sections = 0; sections < 1000; ++sections) {
        std::array<unsigned char, 4> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), 4) || head[0] != 0xFF) return false;
        const unsigned marker = head[1];
        const std::streamoff length = head[2] << 8 | head[3];
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            std::array<unsigned char, 5> sizes{};
            if (!in.read(reinterpret_cast<char*>(sizes.data()), 5)) return false;
            frame.Height = static_cast<uint32_t>(sizes[1] << 8 | sizes[2]);
            frame.Width = static_cast<uint32_t>(sizes[3] << 8 | sizes[4]);
            frame.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            return true;
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2) return false;
        if (!in.seekg(length - 2, std::ios::cur)) return false;
    }
    return false;
}

}  // namespace

uint64_t EstimatedWork(const std::string& sourcePath) {
    const std::filesystem::path path = PathFromUtf8(sourcePath);
    std::error_code error;
    const uint64_t bytes = std::filesystem::file_size(path, error);
    if (error) return 0;
    std::ifstream in(path, std::ios::binary);
    JpegFrame frame;
    if (!in || !ReadJpegFrame(in, frame)) return bytes * 20;
    // In microseconds per megapixel and per megabyte, as measured: see the header.
    const uint64_t pixels = uint64_t{frame.Width} * frame.Height;
    return frame.Progressive ? pixels * 8 + bytes * 20 : pixels * 7 / 2 + bytes * 8;
}

}  // namespace velquo
