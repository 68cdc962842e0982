// Fuzzes the EXIF walk and the size update: the input is a TIFF block, wrapped here into the EXIF
// APP1 of a minimal JPEG so that every run reaches the directory walk.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ExifChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr uint8_t Head[] = {0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    const size_t tiff = std::min<size_t>(size, 0xFFFF - 8);
    std::vector<uint8_t> file(Head, Head + sizeof Head);
    file[4] = static_cast<uint8_t>((tiff + 8) >> 8);
    file[5] = static_cast<uint8_t>(tiff + 8);
    file.insert(file.end(), data, data + tiff);
    static constexpr uint8_t Tail[] = {0xFF, 0xDB, 0x00, 0x03, 0x00, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    file.insert(file.end(), Tail, Tail + sizeof Tail);
    velquo::fuzz::ScanUpdateAndRewrite(file);
    return 0;
}
