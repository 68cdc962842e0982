#include "imaging/formats/PngRowReader.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/Raster.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/Status.h"

namespace velquo {

struct PngRowReader::Session {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    const ByteSource* Source = nullptr;
    uint64_t Offset = 0;          // of the next byte to fill Buffer from
    std::vector<uint8_t> Buffer;  // the file read a chunk at a time
    size_t Used = 0, Filled = 0;  // what of Buffer libpng has taken, and what it holds
    bool SourceFailed = false;    // the file could not be read: not the picture's fault
    std::string Message;
    // An interlaced picture, once read: zeroed by calloc, whose large blocks are fresh pages that
    // take memory only once a pass writes into them.
    std::unique_ptr<uint32_t, decltype(&std::free)> Whole{nullptr, &std::free};

    // How many bytes of the file libpng has taken.
    uint64_t Taken() const { return Offset - (Filled - Used); }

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

// Chunks of the file this large keep reads few and the memory held small.
constexpr size_t ReadChunkBytes = 64 * 1024;

// Refills the session's buffer; false at the end of the file or when it cannot be read (no C++
// exception may cross libpng's frames).
bool Refill(Session* s) noexcept {
    try {
        s->Filled = s->Source->ReadAt(s->Offset, s->Buffer);
    } catch (...) {
        s->SourceFailed = true;
        s->Filled = 0;
    }
    s->Offset += s->Filled;
    s->Used = 0;
    return s->Filled > 0;
}

extern "C" void ReadFromSource(png_structp png, png_bytep out, size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    while (length > 0) {
        if (s->Used == s->Filled && !Refill(s))
            png_error(png, s->SourceFailed ? "the file cannot be read" : "the file ends early");
        const size_t count = std::min(length, s->Filled - s->Used);
        std::memcpy(out, s->Buffer.data() + s->Used, count);
        s->Used += count;
        out += count;
        length -= count;
    }
}

// Guarded steps: each returns false when libpng raised an error. No C++ object lives in them, so
// the longjmp out of libpng skips no destructor.
bool GuardedReadInfo(Session* s, png_uint_32* width, png_uint_32* height, int* interlace,
                     int* storedBitsPerPixel, bool* hasAlpha) {
    if (setjmp(png_jmpbuf(s->Png))) return false;
    png_set_read_fn(s->Png, s, ReadFromSource);
    // No limit on a side below the raster budget's own (libpng's default refuses over a million).
    png_set_user_limits(s->Png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Every ancillary chunk but tRNS is skipped unread: text chunks would be inflated and kept,
    // whatever they inflate to, and the colour profile is read by IccProfileReader. The limits on
    // the chunks libpng does keep stay its own.
    png_set_keep_unknown_chunks(s->Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(s->Png, s->Info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(s->Png, s->Info, width, height, &bitDepth, &colourType, interlace, nullptr, nullptr);
    *storedBitsPerPixel = bitDepth * png_get_channels(s->Png, s->Info);
    // To 8-bit RGBA, alpha last, as Qt's reader delivers it.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->Png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s->Png);
    const bool transparency = png_get_valid(s->Png, s->Info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(s->Png);
    *hasAlpha = transparency || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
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

PngRowReader::PngRowReader(std::span<const uint8_t> bytes)
    : ownSource_(std::make_unique<MemoryByteSource>(bytes)) {
    Open(*ownSource_);
}

PngRowReader::PngRowReader(const ByteSource& source) {
    Open(source);
}

void PngRowReader::Open(const ByteSource& source) {
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.Source = &source;
    s.Buffer.resize(static_cast<size_t>(std::min<uint64_t>(source.Size(), ReadChunkBytes)));
    s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, KeepError, KeepWarning);
    if (s.Png == nullptr) throw ImagingError(Status::OutOfMemory);
    s.Info = png_create_info_struct(s.Png);
    if (s.Info == nullptr) throw ImagingError(Status::OutOfMemory);
    png_uint_32 width = 0, height = 0;
    int interlace = PNG_INTERLACE_NONE;
    int storedBitsPerPixel = 0;
    bool hasAlpha = false;
    // The size is checked from the header itself first: a bomb is too large before it is invalid.
    const std::vector<uint8_t> bytes = ReadBytes(source, 0, 24);
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const auto be32 = [&](size_t at) { return int64_t{ReadBig32(bytes, at)}; };
        if (be32(16) > 0 && be32(20) > 0) CheckRasterBudget(be32(16), be32(20));
    }
    if (!GuardedReadInfo(&s, &width, &height, &interlace, &storedBitsPerPixel, &hasAlpha)) Fail();
    CheckRasterBudget(width, height);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    interlaced_ = interlace != PNG_INTERLACE_NONE;
    storedBitsPerPixel_ = storedBitsPerPixel;
    hasAlpha_ = hasAlpha;
}

PngRowReader::~PngRowReader() = default;

void PngRowReader::Fail() const {
    if (session_->SourceFailed) throw ImagingError(Status::Win32Error);
    throw ImagingError(Status::GenericError);
}

size_t PngRowReader::WholePictureBytes() const {
    return interlaced_ ? size_t{4} * static_cast<size_t>(width_) * static_cast<size_t>(height_) : 0;
}

const std::string& PngRowReader::LastMessage() const {
    return session_->Message;
}

void PngRowReader::CheckDataCanHoldPixels() const {
    const uint64_t stored = session_->Source->Size() - std::min(session_->Source->Size(), session_->Taken());
    const uint64_t pixelBytes =
        (uint64_t{static_cast<uint32_t>(width_)} * static_cast<uint32_t>(storedBitsPerPixel_) + 7) / 8 *
        static_cast<uint32_t>(height_);
    if (pixelBytes / MaxDeflateRatio <= stored + 64) return;
    throw ImagingError(Status::GenericError, "truncated PNG: " + std::to_string(stored) +
                                                 " bytes cannot hold " + std::to_string(width_) + " x " +
                                                 std::to_string(height_) + " pixels");
}

void PngRowReader::ReadWhole() {
    // The whole picture is held before its first row can be had, as the rows of a cut file are
    // not: a file too short for its pixels by any compression fails before that memory is taken.
    CheckDataCanHoldPixels();
    ticket_ = DecodeMemoryBudget::Ticket(DecodeMemoryBudget::Shared(), WholePictureBytes());
    session_->Whole.reset(static_cast<uint32_t*>(
        std::calloc(static_cast<size_t>(width_) * static_cast<size_t>(height_), sizeof(uint32_t))));
    if (!session_->Whole) throw ImagingError(Status::OutOfMemory);
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rows[static_cast<size_t>(y)] =
            reinterpret_cast<png_bytep>(session_->Whole.get() + static_cast<size_t>(y) * width_);
    if (!GuardedReadImage(session_.get(), rows.data())) Fail();
}

void PngRowReader::ReadRow(uint32_t* row) {
    if (rowsRead_ >= height_) throw ImagingError(Status::GenericError);
    if (interlaced_) {
        if (rowsRead_ == 0) ReadWhole();
        std::memcpy(row, session_->Whole.get() + static_cast<size_t>(rowsRead_) * width_,
                    static_cast<size_t>(width_) * 4);
    } else if (!GuardedReadRow(session_.get(), row)) {
        Fail();
    }
    ++rowsRead_;
}

bool PngIsInterlaced(std::span<const uint8_t> bytes) {
    return bytes.size() >= 29 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0 && bytes[28] == 1;
}

}  // namespace velquo
