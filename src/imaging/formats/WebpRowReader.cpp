#include "imaging/formats/WebpRowReader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "imaging/formats/CodedPixels.h"
#include "imaging/colour/ProfileTransform.h"
#include "imaging/Raster.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/Status.h"

namespace velquo {

struct WebpRowReader::Session {
    WebPDemuxer* Demux = nullptr;
    ~Session() { WebPDemuxDelete(Demux); }
};

namespace {

[[noreturn]] void Fail(const std::string& reason) {
    throw ImagingError(Status::GenericError, "WebP: " + reason);
}

std::string StatusWords(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
        case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR: return "damaged image data";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "a feature libwebp does not support";
        case VP8_STATUS_SUSPENDED: return "decoding suspended";
        case VP8_STATUS_USER_ABORT: return "decoding stopped";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "the data is cut short";
        case VP8_STATUS_OK: break;
    }
    return "unreadable";
}

// A chunk's payload by its four-character name, or nothing.
std::span<const uint8_t> Chunk(WebPDemuxer* demux, const char* name) {
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, name, 1, &chunk)) return {};
    const std::span<const uint8_t> payload(chunk.chunk.bytes, chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);  // the payload stays in the file's bytes
    return payload;
}

}  // namespace

std::vector<uint8_t> ReadWebpFile(const ByteSource& source) {
    const std::vector<uint8_t> header = ReadBytes(source, 0, 8);
    if (header.size() < 8) return header;
    // "RIFF", then the count of the bytes after these eight.
    const uint64_t counted = ReadLittle32(header, 4);
    const uint64_t size = std::min(source.Size(), counted + 8);
    try {
        return ReadBytes(source, 0, static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    }
}

WebpRowReader::WebpRowReader(std::span<const uint8_t> bytes)
    : bytes_(bytes), session_(std::make_unique<Session>()) {
    const WebPData data{bytes.data(), bytes.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    session_->Demux = WebPDemuxPartial(&data, &state);
    if (session_->Demux == nullptr || state != WEBP_DEMUX_DONE)
        Fail(state == WEBP_DEMUX_PARSING_HEADER || state == WEBP_DEMUX_PARSED_HEADER
                 ? "the file is cut short"
                 : "the file's chunks are damaged");
    width_ = static_cast<int>(WebPDemuxGetI(session_->Demux, WEBP_FF_CANVAS_WIDTH));
    height_ = static_cast<int>(WebPDemuxGetI(session_->Demux, WEBP_FF_CANVAS_HEIGHT));
    if (width_ <= 0 || height_ <= 0) Fail("the picture has no size");
    CheckRasterBudget(width_, height_);
    CheckCodedPixels("WebP", width_, height_, bytes.size());
    const uint32_t flags = WebPDemuxGetI(session_->Demux, WEBP_FF_FORMAT_FLAGS);
    animated_ = (flags & ANIMATION_FLAG) != 0;
    hasAlpha_ = (flags & ALPHA_FLAG) != 0;
    if (!animated_) {
        WebPBitstreamFeatures features;
        const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
        if (status != VP8_STATUS_OK) Fail(StatusWords(status));
        lossless_ = features.format == 2;
        hasAlpha_ = hasAlpha_ || features.has_alpha != 0;
    }
}

WebpRowReader::~WebpRowReader() = default;

size_t WebpRowReader::WholePictureBytes() const {
    const size_t rows = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    // An animation's decoder keeps the canvas and the one before it; a lossless picture its pixels.
    return animated_ ? 3 * rows : lossless_ ? 2 * rows : rows;
}

void WebpRowReader::Decode() {
    ticket_ = DecodeMemoryBudget::Ticket(DecodeMemoryBudget::Shared(), WholePictureBytes());
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    pixels_.reset(new (std::nothrow) uint32_t[count]);
    if (!pixels_) throw ImagingError(Status::OutOfMemory);
    // Bytes B, G, R, A in memory: one 0xAARRGGBB word per pixel on the machines this runs on.
    if (animated_) {
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) Fail("no decoder");
        options.color_mode = MODE_BGRA;
        options.use_threads = 0;
        const WebPData data{bytes_.data(), bytes_.size()};
        std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
            WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
        if (!decoder) Fail("the animation cannot be read");
        uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr)
            Fail("the first frame cannot be decoded");
        std::memcpy(pixels_.get(), canvas, count * 4);
        return;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) Fail("no decoder");
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(pixels_.get());
    config.output.u.RGBA.stride = width_ * 4;
    config.output.u.RGBA.size = count * 4;
    const VP8StatusCode status = WebPDecode(bytes_.data(), bytes_.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) Fail(StatusWords(status));
}

void WebpRowReader::ReadRow(uint32_t* row) {
    if (rowsRead_ >= height_) throw ImagingError(Status::GenericError);
    if (!pixels_) {
        try {
            Decode();
        } catch (...) {
            pixels_.reset();  // no half-decoded picture is ever served
            throw;
        }
    }
    std::copy_n(pixels_.get() + static_cast<size_t>(rowsRead_) * static_cast<size_t>(width_), width_, row);
    ++rowsRead_;
}

EmbeddedProfile WebpRowReader::Profile() const {
    EmbeddedProfile profile;
    const std::span<const uint8_t> icc = Chunk(session_->Demux, "ICCP");
    if (icc.empty() || icc.size() > MaxInflatedProfileBytes) return profile;
    profile.Bytes.assign(icc.begin(), icc.end());
    return profile;
}

std::vector<uint8_t> WebpRowReader::Exif() const {
    std::span<const uint8_t> exif = Chunk(session_->Demux, "EXIF");
    // The chunk holds the TIFF block; some writers put the JPEG segment's "Exif\0\0" before it.
    static constexpr uint8_t JpegPrefix[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.size() >= 6 && std::equal(JpegPrefix, JpegPrefix + 6, exif.begin())) exif = exif.subspan(6);
    return {exif.begin(), exif.end()};
}

}  // namespace velquo
