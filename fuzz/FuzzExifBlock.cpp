// Fuzzes the EXIF walk, the GPS removal and the size update: the input is a TIFF block, wrapped
// into the EXIF APP1 of a minimal JPEG so that every run reaches the directory walk.

#include <cstddef>
#include <cstdint>
#include <span>

#include "ExifChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquo::fuzz::CheckExifBlock(std::span(data, size));
    return 0;
}
