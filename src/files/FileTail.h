#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velquo {

// The last count bytes of the file at path. Zeros where nothing could be read: a file that cannot
// be opened, or is shorter than count, gives count zero bytes. Nothing is reported.
std::vector<uint8_t> ReadFileTail(const std::filesystem::path& path, size_t count);

}  // namespace velquo
