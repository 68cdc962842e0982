#include "imaging/formats/WebpWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>
#include <string>

#include "imaging/io/Status.h"
#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

std::string EncodingWords(WebPEncodingError error) {
    switch (error) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: throw ImagingError(Status::OutOfMemory);
        case VP8_ENC_ERROR_BAD_DIMENSION: return "a size WebP cannot hold";
        case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
        case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "the picture's data overflows a WebP partition";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "the file would exceed WebP's 4 GiB";
        default: return "libwebp refused the picture";
    }
}

struct PictureDeleter {
    void operator()(WebPPicture* picture) const {
        WebPPictureFree(picture);
        delete picture;
    }
};
struct WriterDeleter {
    void operator()(WebPMemoryWriter* writer) const {
        WebPMemoryWriterClear(writer);
        delete writer;
    }
};
struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

// The simple file libwebp writes for the raster's pixels.
std::vector<uint8_t> EncodeImage(const Raster& raster, int quality) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) throw ImagingError(Status::GenericError, "WebP: libwebp's version differs");
    config.quality = static_cast<float>(std::clamp(quality, 1, 100));

    std::unique_ptr<WebPPicture, PictureDeleter> picture(new WebPPicture);
    if (!WebPPictureInit(picture.get()))
        throw ImagingError(Status::GenericError, "WebP: libwebp's version differs");
    picture->width = raster.Width;
    picture->height = raster.Height;
    {
        // libwebp takes bytes in a named order; the raster's words are 0xAARRGGBB on every system.
        std::vector<uint8_t> rgb(static_cast<size_t>(raster.Width) * raster.Height * 3);
        uint8_t* out = rgb.data();
        for (const uint32_t pixel : raster.Pixels) {
            *out++ = static_cast<uint8_t>(RedOf(pixel));
            *out++ = static_cast<uint8_t>(GreenOf(pixel));
            *out++ = static_cast<uint8_t>(BlueOf(pixel));
        }
        if (!WebPPictureImportRGB(picture.get(), rgb.data(), raster.Width * 3))
            throw ImagingError(Status::OutOfMemory);
    }

    std::unique_ptr<WebPMemoryWriter, WriterDeleter> writer(new WebPMemoryWriter);
    WebPMemoryWriterInit(writer.get());
    picture->writer = WebPMemoryWrite;
    picture->custom_ptr = writer.get();
    if (!WebPEncode(&config, picture.get()))
        throw ImagingError(Status::GenericError, "WebP: " + EncodingWords(picture->error_code));
    return std::vector<uint8_t>(writer->mem, writer->mem + writer->size);
}

void SetChunk(WebPMux* mux, const char* name, std::span<const uint8_t> payload) {
    if (payload.empty()) return;
    const WebPData data{payload.data(), payload.size()};
    if (WebPMuxSetChunk(mux, name, &data, 1) != WEBP_MUX_OK)
        throw ImagingError(Status::GenericError, std::string("WebP: the ") + name + " chunk was refused");
}

}  // namespace

std::vector<uint8_t> EncodeWebp(const Raster& raster, int quality, const WebpMetadata& metadata) {
    if (raster.Width <= 0 || raster.Height <= 0) throw ImagingError(Status::InvalidParameter);
    if (raster.Width > MaxWebpSide || raster.Height > MaxWebpSide)
        throw ImagingError(Status::InvalidParameter,
                           "WebP holds at most " + std::to_string(MaxWebpSide) + " pixels a side, not " +
                               std::to_string(raster.Width) + " x " + std::to_string(raster.Height));
    std::vector<uint8_t> image = EncodeImage(raster, quality);
    if (metadata.IccProfile.empty() && metadata.Exif.empty() && metadata.Xmp.empty()) return image;

    std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
    if (!mux) throw ImagingError(Status::OutOfMemory);
    const WebPData bitstream{image.data(), image.size()};
    if (WebPMuxSetImage(mux.get(), &bitstream, 0) != WEBP_MUX_OK)
        throw ImagingError(Status::GenericError, "WebP: the image was refused by the container");
    SetChunk(mux.get(), "ICCP", metadata.IccProfile);
    SetChunk(mux.get(), "EXIF", metadata.Exif);
    SetChunk(mux.get(), "XMP ", metadata.Xmp);
    WebPData assembled;
    WebPDataInit(&assembled);
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK)
        throw ImagingError(Status::GenericError, "WebP: the container could not be assembled");
    std::vector<uint8_t> file(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    return file;
}

uint64_t WebpImageBytes(std::span<const uint8_t> webp) {
    for (size_t at = 12; at + 8 <= webp.size();) {
        const uint64_t size = ReadLittle32(webp, at + 4);
        const std::string_view name(reinterpret_cast<const char*>(webp.data() + at), 4);
        if (name == "VP8 " || name == "VP8L") return size + 8;
        at += 8 + size + (size & 1);
    }
    return webp.size();
}

}  // namespace velquo
