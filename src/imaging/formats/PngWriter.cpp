#include "imaging/formats/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "imaging/io/ByteOrder.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

// One way of filtering and deflating the rows.
struct Trial {
    int Filters;   // libpng's filter mask
    int Strategy;  // zlib's
};

// optipng -o2 tries zlib's four strategies with no filter and with libpng's choice per row; on the
// graphics benchmark corpus its choice was one of these three in every picture it could shrink
// (huffman-only and run-length never won), so they alone are tried.
constexpr Trial Trials[] = {
    {PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY},
    {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY},
    {PNG_ALL_FILTERS, Z_FILTERED},
};

// The trials are ranked at this level, and only the smallest is deflated at the highest: on the
// graphics corpus that chose as well as deflating all three at the highest level does (within
// 0.01 % of the bytes) in 60 % of its time; a lower level chose worse (level 4 cost 0.4 %).
constexpr int RankingLevel = 7;

// A large deflate buffer: the image data in few IDAT chunks (each costs 12 bytes).
constexpr size_t DeflateBufferBytes = 256 * 1024;

struct Session {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::vector<uint8_t> Out;
    size_t Limit = std::numeric_limits<size_t>::max();  // a trial larger than this is abandoned
    bool OverLimit = false;
    bool OutOfMemory = false;
    std::string Message;

    ~Session() {
        if (Png != nullptr) png_destroy_write_struct(&Png, Info != nullptr ? &Info : nullptr);
    }
};

extern "C" void KeepWriteError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    s->Message = message != nullptr ? message : "";
    png_longjmp(png, 1);
}

extern "C" void IgnoreWriteWarning(png_structp, png_const_charp) {}

extern "C" void WriteToMemory(png_structp png, png_bytep data, size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    if (s->Out.size() + length > s->Limit) {
        s->OverLimit = true;
        png_error(png, "larger than the best trial");
    }
    try {
        s->Out.insert(s->Out.end(), data, data + length);
    } catch (...) {
        s->OutOfMemory = true;
        png_error(png, "out of memory");
    }
}

extern "C" void FlushNothing(png_structp) {}

// What the guarded step needs, held outside it: no C++ object lives across its setjmp.
struct Chunks {
    const PngPixels* Pixels;
    const PngMetadata* Metadata;
    const Trial* How;
    int Level;
    png_bytepp Rows;
    png_color* Palette;
    png_text* Xmp;  // nullptr when none
};

bool GuardedWrite(Session* s, const Chunks* c) {
    if (setjmp(png_jmpbuf(s->Png))) return false;
    png_set_write_fn(s->Png, s, WriteToMemory, FlushNothing);
    // No chunk of libpng's own beyond what is set here; the profile as carried, unchecked.
    png_set_option(s->Png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_set_benign_errors(s->Png, 1);
    const PngPixels& p = *c->Pixels;
    png_set_IHDR(s->Png, s->Info, static_cast<png_uint_32>(p.Width), static_cast<png_uint_32>(p.Height),
                 p.BitDepth, static_cast<int>(p.ColourType), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const PngMetadata& m = *c->Metadata;
    if (!m.IccProfile.empty())
        png_set_iCCP(s->Png, s->Info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, m.IccProfile.data(),
                     static_cast<png_uint_32>(m.IccProfile.size()));
    if (!p.Plte.empty()) png_set_PLTE(s->Png, s->Info, c->Palette, static_cast<int>(p.Plte.size() / 3));
    if (!p.Trns.empty()) {
        if (p.ColourType == PngColourType::Palette) {
            png_set_tRNS(s->Png, s->Info, p.Trns.data(), static_cast<int>(p.Trns.size()), nullptr);
        } else {
            png_color_16 key{};
            if (p.ColourType == PngColourType::Grey) {
                key.gray = static_cast<png_uint_16>(p.Trns[0] << 8 | p.Trns[1]);
            } else {
                key.red = static_cast<png_uint_16>(p.Trns[0] << 8 | p.Trns[1]);
                key.green = static_cast<png_uint_16>(p.Trns[2] << 8 | p.Trns[3]);
                key.blue = static_cast<png_uint_16>(p.Trns[4] << 8 | p.Trns[5]);
            }
            png_set_tRNS(s->Png, s->Info, nullptr, 0, &key);
        }
    }
    if (!m.Exif.empty())
        png_set_eXIf_1(s->Png, s->Info, static_cast<png_uint_32>(m.Exif.size()),
                       const_cast<png_bytep>(m.Exif.data()));
    if (c->Xmp != nullptr) png_set_text(s->Png, s->Info, c->Xmp, 1);
    png_set_filter(s->Png, PNG_FILTER_TYPE_BASE, c->How->Filters);
    png_set_compression_level(s->Png, c->Level);
    // Level 8 (zlib's default, optipng's too) came out smaller than 9 on the graphics corpus.
    png_set_compression_mem_level(s->Png, 8);
    png_set_compression_strategy(s->Png, c->How->Strategy);
    png_set_compression_buffer_size(s->Png, DeflateBufferBytes);
    png_write_info(s->Png, s->Info);
    png_write_image(s->Png, c->Rows);
    png_write_end(s->Png, nullptr);
    return true;
}

// One trial's file, or nothing when it came out larger than limit.
std::optional<std::vector<uint8_t>> WriteTrial(const Chunks& chunks, size_t limit) {
    Session s;
    s.Limit = limit;
    s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, KeepWriteError, IgnoreWriteWarning);
    if (s.Png == nullptr) throw ImagingError(Status::OutOfMemory);
    s.Info = png_create_info_struct(s.Png);
    if (s.Info == nullptr) throw ImagingError(Status::OutOfMemory);
    if (GuardedWrite(&s, &chunks)) return std::move(s.Out);
    if (s.OverLimit) return std::nullopt;
    if (s.OutOfMemory) throw ImagingError(Status::OutOfMemory);
    throw ImagingError(Status::GenericError, "PNG: " + s.Message);
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngPixels& pixels, const PngMetadata& metadata) {
    if (pixels.Width <= 0 || pixels.Height <= 0) throw ImagingError(Status::InvalidParameter);
    const size_t rowBytes = pixels.RowBytes();
    std::vector<png_bytep> rows(static_cast<size_t>(pixels.Height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels.Rows.data() + y * rowBytes);
    std::vector<png_color> palette(pixels.Plte.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {pixels.Plte[3 * i], pixels.Plte[3 * i + 1], pixels.Plte[3 * i + 2]};
    std::string xmpText(metadata.Xmp.begin(), metadata.Xmp.end());
    png_text xmp{};
    xmp.compression = PNG_ITXT_COMPRESSION_NONE;
    xmp.key = const_cast<png_charp>("XML:com.adobe.xmp");
    xmp.text = xmpText.data();
    xmp.itxt_length = xmpText.size();
    xmp.lang = const_cast<png_charp>("");
    xmp.lang_key = const_cast<png_charp>("");

    const auto chunksFor = [&](const Trial& trial, int level) {
        return Chunks{&pixels,
                      &metadata,
                      &trial,
                      level,
                      rows.data(),
                      palette.data(),
                      metadata.Xmp.empty() ? nullptr : &xmp};
    };
    const Trial* chosen = &Trials[0];
    size_t smallest = std::numeric_limits<size_t>::max();
    for (const Trial& trial : Trials)
        if (std::optional<std::vector<uint8_t>> file = WriteTrial(chunksFor(trial, RankingLevel), smallest)) {
            smallest = file->size() - 1;  // a later trial must be smaller to be chosen
            chosen = &trial;
        }
    return *WriteTrial(chunksFor(*chosen, Z_BEST_COMPRESSION), std::numeric_limits<size_t>::max());
}

std::vector<uint8_t> EncodePng(const Raster& raster, const PngMetadata& metadata) {
    if (raster.Width <= 0 || raster.Height <= 0) throw ImagingError(Status::InvalidParameter);
    return EncodePng(ReducePng(raster, metadata.IccProfile.empty()), metadata);
}

std::vector<uint8_t> EncodePng(const PalettePicture& picture, const PngMetadata& metadata) {
    if (picture.Width <= 0 || picture.Height <= 0) throw ImagingError(Status::InvalidParameter);
    return EncodePng(PalettePng(picture), metadata);
}

uint64_t PngImageBytes(std::span<const uint8_t> png) {
    constexpr uint64_t Signature = 8;
    uint64_t bytes = 0;
    for (uint64_t at = Signature; FitsWithin(png.size(), at, 8);) {
        const uint64_t length = ReadBig32(png, at);
        const std::span<const uint8_t> type = SubBytes(png, at + 4, 4);
        if (std::memcmp(type.data(), "IDAT", 4) == 0 || std::memcmp(type.data(), "PLTE", 4) == 0 ||
            std::memcmp(type.data(), "tRNS", 4) == 0)
            bytes += length;
        at += 12 + length;
    }
    return bytes > 0 ? bytes : png.size();
}

}  // namespace velquo
