#include "support/PictureFiles.h"

#include <png.h>

#include <stdexcept>

#include "support/TestSupport.h"

namespace velquo::test {

std::vector<uint8_t> EncodePng(const Raster& raster) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.Width);
    image.height = static_cast<png_uint_32>(raster.Height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba;
    rgba.reserve(raster.Pixels.size() * 4);
    for (const uint32_t pixel : raster.Pixels)
        for (const uint32_t channel : {RedOf(pixel), GreenOf(pixel), BlueOf(pixel), AlphaOf(pixel)})
            rgba.push_back(static_cast<uint8_t>(channel));
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("libpng cannot write the test picture");
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("libpng cannot write the test picture");
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> EncodePng16(const Raster& raster, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> bytes;
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.Width), static_cast<png_uint_32>(raster.Height),
                 16, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row;
    for (int y = 0; y < raster.Height; ++y) {
        row.clear();
        for (int x = 0; x < raster.Width; ++x) {
            const uint32_t pixel = raster.At(x, y);
            const uint32_t channels[4] = {RedOf(pixel), GreenOf(pixel), BlueOf(pixel), AlphaOf(pixel)};
            for (int c = 0; c < (alpha ? 4 : 3); ++c) {
                row.push_back(static_cast<uint8_t>(channels[c]));
                row.push_back(static_cast<uint8_t>(channels[c]));
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Raster DecodePngWithLibpng(const std::vector<uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        ADD_FAILURE() << image.message;
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        ADD_FAILURE() << image.message;
        return {};
    }
    Raster raster(static_cast<int>(image.width), static_cast<int>(image.height));
    for (size_t i = 0; i < raster.Pixels.size(); ++i)
        raster.Pixels[i] = MakeArgb(bytes[4 * i + 3], bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]);
    return raster;
}

std::vector<uint8_t> EncodeBmp(const Raster& raster) {
    const uint32_t stride = (static_cast<uint32_t>(raster.Width) * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * static_cast<uint32_t>(raster.Height);
    std::vector<uint8_t> bytes;
    const auto put16 = [&](uint32_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    const auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    bytes.insert(bytes.end(), {'B', 'M'});
    put32(14 + 40 + dataSize), put32(0), put32(14 + 40);
    put32(40), put32(static_cast<uint32_t>(raster.Width)), put32(static_cast<uint32_t>(raster.Height));
    put16(1), put16(24), put32(0), put32(dataSize), put32(2835), put32(2835), put32(0), put32(0);
    for (int y = raster.Height - 1; y >= 0; --y) {
        const uint32_t* row = raster.Row(y);
        for (int x = 0; x < raster.Width; ++x)
            bytes.insert(bytes.end(),
                         {static_cast<uint8_t>(BlueOf(row[x])), static_cast<uint8_t>(GreenOf(row[x])),
                          static_cast<uint8_t>(RedOf(row[x]))});
        bytes.resize(bytes.size() + (stride - static_cast<uint32_t>(raster.Width) * 3), 0);
    }
    return bytes;
}

void SavePng(const Raster& raster, const std::filesystem::path& path) {
    WriteBytes(path, EncodePng(raster));
}

void SaveBmp(const Raster& raster, const std::filesystem::path& path) {
    WriteBytes(path, EncodeBmp(raster));
}

}  // namespace velquo::test
