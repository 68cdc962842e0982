#pragma once
// PNG and BMP files of a raster, for tests that need sources in those formats (the program itself
// writes only JPEG).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/Raster.h"

namespace velquo::test {

// 8-bit RGBA PNG through libpng, alpha as the raster holds it.
std::vector<uint8_t> EncodePng(const Raster& raster);
// 16-bit RGB (opaque raster) or RGBA PNG through libpng, each sample v stored as v × 257 (its low
// byte repeating its high one), no gamma or other chunk beside the pixels.
std::vector<uint8_t> EncodePng16(const Raster& raster, bool alpha);
// A PNG file decoded to RGBA by libpng's simplified interface (an oracle beside our row reader);
// an empty raster, with a test failure, when libpng refuses it.
Raster DecodePngWithLibpng(const std::vector<uint8_t>& file);
// 24-bit bottom-up BMP with the 40-byte info header, alpha dropped.
std::vector<uint8_t> EncodeBmp(const Raster& raster);

void SavePng(const Raster& raster, const std::filesystem::path& path);
void SaveBmp(const Raster& raster, const std::filesystem::path& path);

}  // namespace velquo::test
