#include "imaging/PngRowReader.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "imaging/Raster.h"
#include "imaging/Status.h"

namespace velquo {

struct PngRowReader::Session {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::span<const uint8_t> Bytes;
    size_t Offset = 0;
    std::string Message;
    std::vector<uint32_t> Whole;  // an interlaced picture, once read

    ~Session() {
        if (Png != nullptr) png_destroy_read_struct(&Png, Info != nullptr ? &Info : nullptr, nullptr);
    }
};

namespace {

using Session = PngRowReader::Session;

extern "C" void KeepError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    s->Message = message != nullptr ? message : "";
    png_longjmp(png, 1);
}

extern "C" void KeepWarning(png_structp png, png_const_charp message) {
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    s->Message = message != nullptr ? message : "";
}

extern "C" void ReadFromBytes(png_structp png, png_bytep out, size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    if (length > s->Bytes.size() - s->Offset) png_error(png, "the file ends early");
    std::memcpy(out, s->Bytes.data() + s->Offset, length);
    s->Offset += length;
}

// Guarded steps: each returns false when libpng raised an error. No C++ object lives in them, so
// the longjmp out of libpng skips no destructor.
bool GuardedReadInfo(Session* s, png_uint_32* width, png_uint_32* height, int* interlace) {
    if (setjmp(png_jmpbuf(s->Png))) return false;
    png_set_read_fn(s->Png, s, ReadFromBytes);
    // No limit on a side below the raster budget's own (libpng's default refuses over a million).
    png_set_user_limits(s->Png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(s->Png, 64u << 20);
    png_read_info(s->Png, s->Info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(s->Png, s->Info, width, height, &bitDepth, &colourType, interlace, nullptr, nullptr);
    // To 8-bit RGBA, alpha last, as Qt's reader delivers it.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->Png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s->Png);
    if (png_get_valid(s->Png, s->Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s->Png);
    if (bitDepth == 16) png_set_scale_16(s->Png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s->Png);
    // Bytes in memory as one 0xAARRGGBB word: B G R A here, A R G B on a big-endian machine.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_filler(s->Png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(s->Png);
    } else {
        png_set_filler(s->Png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(s->Png);
    }
    if (*interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(s->Png);
    png_read_update_info(s->Png, s->Info);
    return png_get_rowbytes(s->Png, s->Info) == size_t{*width} * 4;
}

bool GuardedReadRow(Session* s, uint32_t* row) {
    if (setjmp(png_jmpbuf(s->Png))) return false;
    png_read_row(s->Png, reinterpret_cast<png_bytep>(row), nullptr);
    return true;
}

bool GuardedReadImage(Session* s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s->Png))) return false;
    png_read_image(s->Png, rows);
    return true;
}

}  // namespace

PngRowReader::PngRowReader(std::span<const uint8_t> bytes) : session_(std::make_unique<Session>()) {
    Session& s = *session_;
    s.Bytes = bytes;
    s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, KeepError, KeepWarning);
    if (s.Png == nullptr) throw ImagingError(Status::OutOfMemory);
    s.Info = png_create_info_struct(s.Png);
    if (s.Info == nullptr) throw ImagingError(Status::OutOfMemory);
    png_uint_32 width = 0, height = 0;
    int interlace = PNG_INTERLACE_NONE;
    // The size is checked from the header itself first: a bomb is too large before it is invalid.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const auto be32 = [&](size_t at) {
            return int64_t{bytes[at]} << 24 | int64_t{bytes[at + 1]} << 16 | int64_t{bytes[at + 2]} << 8 |
                   bytes[at + 3];
        };
        if (be32(16) > 0 && be32(20) > 0) CheckRasterBudget(be32(16), be32(20));
    }
    if (!GuardedReadInfo(&s, &width, &height, &interlace)) throw ImagingError(Status::GenericError);
    CheckRasterBudget(width, height);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    interlaced_ = interlace != PNG_INTERLACE_NONE;
}

PngRowReader::~PngRowReader() = default;

size_t PngRowReader::WholePictureBytes() const {
    return interlaced_ ? size_t{4} * static_cast<size_t>(width_) * static_cast<size_t>(height_) : 0;
}

const std::string& PngRowReader::LastMessage() const {
    return session_->Message;
}

void PngRowReader::ReadWhole() {
    ticket_ = DecodeMemoryBudget::Ticket(DecodeMemoryBudget::Shared(), WholePictureBytes());
    std::vector<uint32_t>& whole = session_->Whole;
    try {
        whole.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rows[static_cast<size_t>(y)] =
            reinterpret_cast<png_bytep>(whole.data() + static_cast<size_t>(y) * width_);
    if (!GuardedReadImage(session_.get(), rows.data())) throw ImagingError(Status::GenericError);
}

void PngRowReader::ReadRow(uint32_t* row) {
    if (rowsRead_ >= height_) throw ImagingError(Status::GenericError);
    if (interlaced_) {
        if (rowsRead_ == 0) ReadWhole();
        std::memcpy(row, session_->Whole.data() + static_cast<size_t>(rowsRead_) * width_,
                    static_cast<size_t>(width_) * 4);
    } else if (!GuardedReadRow(session_.get(), row)) {
        throw ImagingError(Status::GenericError);
    }
    ++rowsRead_;
}

bool PngIsInterlaced(std::span<const uint8_t> bytes) {
    return bytes.size() >= 29 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0 && bytes[28] == 1;
}

}  // namespace velquo
