#include "files/FileTail.h"

#include <fstream>

namespace velquo {

std::vector<uint8_t> ReadFileTail(const std::filesystem::path& path, size_t count) {
    std::vector<uint8_t> tail(count, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) return tail;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < static_cast<std::streamoff>(count)) return tail;
    in.seekg(size - static_cast<std::streamoff>(count));
    std::vector<uint8_t> read(count, 0);
    if (in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(count))) tail = read;
    return tail;
}

}  // namespace velquo
