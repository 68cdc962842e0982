// JPEG decoding through jpeglib, straight into a 32-bit raster.

#include <bit>
#include <cstring>
#include <vector>

#include "imaging/ImageDecoder.h"
#include "imaging/JpegErrorTrap.h"
#include "imaging/Status.h"

namespace velquo {

namespace {

// 32-bit output whose bytes land in memory as one 0xAARRGGBB word, alpha filled with 0xFF.
constexpr J_COLOR_SPACE NativeArgb = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct DecompressSession {
    JpegErrorTrap Trap;
    jpeg_decompress_struct Info;
    bool Cmyk = false;
    bool AdobeInverted = false;
};

// Guarded steps: each returns false when jpeglib raised an error. No C++ object lives in them.
bool ReadHeader(DecompressSession* s, const uint8_t* data, size_t size) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_create_decompress(&s->Info);
    jpeg_mem_src(&s->Info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s->Info, TRUE);
    const J_COLOR_SPACE source = s->Info.jpeg_color_space;
    s->Cmyk = source == JCS_CMYK || source == JCS_YCCK;
    s->AdobeInverted = s->Info.saw_Adobe_marker;
    s->Info.out_color_space = s->Cmyk ? JCS_CMYK : NativeArgb;
    jpeg_calc_output_dimensions(&s->Info);
    return true;
}

// CMYK as the inverted samples Adobe writes (or plain ones), turned to RGB as a viewer shows it.
void CmykRowToArgb(const uint8_t* cmyk, uint32_t* out, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x, cmyk += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = MakeArgb(255, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

bool ReadPixels(DecompressSession* s, uint32_t* pixels, uint8_t* cmykRow) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_start_decompress(&s->Info);
    const unsigned width = s->Info.output_width;
    while (s->Info.output_scanline < s->Info.output_height) {
        uint32_t* target = pixels + static_cast<size_t>(s->Info.output_scanline) * width;
        JSAMPROW row = s->Cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(target);
        if (jpeg_read_scanlines(&s->Info, &row, 1) != 1) return false;
        if (s->Cmyk) CmykRowToArgb(cmykRow, target, width, s->AdobeInverted);
    }
    return true;
}

// Reads to the end of the stream; damage after the last row no longer matters.
void Finish(DecompressSession* s) {
    if (setjmp(s->Trap.Jump)) return;
    jpeg_finish_decompress(&s->Info);
}

struct SessionOwner {
    DecompressSession Session;
    SessionOwner() {
        std::memset(&Session.Info, 0, sizeof Session.Info);
        Session.Info.err = InstallJpegErrorTrap(Session.Trap);
    }
    ~SessionOwner() { jpeg_destroy_decompress(&Session.Info); }
};

}  // namespace

Raster DecodeJpeg(std::span<const uint8_t> bytes) {
    SessionOwner owner;
    DecompressSession* s = &owner.Session;
    if (!ReadHeader(s, bytes.data(), bytes.size())) throw ImagingError(Status::GenericError);
    if (s->Info.output_components != 4 || s->Info.output_width == 0) throw ImagingError(Status::GenericError);
    CheckRasterBudget(s->Info.output_width, s->Info.output_height);
    Raster raster(static_cast<int>(s->Info.output_width), static_cast<int>(s->Info.output_height));
    std::vector<uint8_t> cmykRow(s->Cmyk ? static_cast<size_t>(s->Info.output_width) * 4 : 0);
    if (!ReadPixels(s, raster.Pixels.data(), cmykRow.data())) throw ImagingError(Status::GenericError);
    Finish(s);
    return raster;
}

}  // namespace velquo
