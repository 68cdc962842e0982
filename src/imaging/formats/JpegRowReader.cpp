#include "imaging/formats/JpegRowReader.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include <jerror.h>

#include "imaging/formats/JpegErrorTrap.h"
#include "imaging/Raster.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

// 32-bit output whose bytes land in memory as one 0xAARRGGBB word, alpha filled with 0xFF.
constexpr J_COLOR_SPACE NativeArgb = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// CMYK as the inverted samples Adobe writes (or plain ones), turned to RGB as a viewer shows it.
void CmykRowToArgb(const uint8_t* cmyk, uint32_t* out, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x, cmyk += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = MakeArgb(255, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

// The scans of a stream, counted by walking its markers from the first scan's data on (at most up
// to one past limit): a pass over the bytes, where decoding would pass over every coefficient of
// the picture once a scan. In entropy-coded data a 0xFF byte is followed by a stuffed 0, a restart
// marker or the next segment's marker.
int CountScans(std::span<const uint8_t> bytes, size_t firstScanData, int limit) {
    int scans = 1;
    size_t at = firstScanData;
    while (scans <= limit && at + 1 < bytes.size()) {
        const auto* marker =
            static_cast<const uint8_t*>(std::memchr(bytes.data() + at, 0xFF, bytes.size() - at));
        if (marker == nullptr) break;
        at = static_cast<size_t>(marker - bytes.data());
        if (at + 1 >= bytes.size()) break;
        const uint8_t code = bytes[at + 1];
        if (code == 0xFF) {  // a fill byte before a marker
            at += 1;
            continue;
        }
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {  // stuffed 0xFF, restart marker
            at += 2;
            continue;
        }
        if (code == 0xD9) break;  // end of image
        if (code == 0xDA) ++scans;
        if (at + 3 >= bytes.size()) break;
        at += 2 + size_t{ReadBig16(bytes, at + 2)};  // past the segment, to its data
    }
    return scans;
}

}  // namespace

struct JpegRowReader::Session {
    JpegErrorTrap Trap;
    jpeg_decompress_struct Info;
    jpeg_progress_mgr Progress;
    bool TooManyScans = false;
    bool Cmyk = false;
    bool AdobeInverted = false;
    std::vector<uint8_t> CmykRow;
    std::shared_ptr<const ProfileTransform> CmykProfile;

    Session() {
        std::memset(&Info, 0, sizeof Info);
        std::memset(&Progress, 0, sizeof Progress);
        Info.err = InstallJpegErrorTrap(Trap);
    }
    ~Session() { jpeg_destroy_decompress(&Info); }
};

namespace {

using Session = JpegRowReader::Session;

// jpeglib calls this between the steps of its input pass, so a scan beyond the limit stops the
// decoding as soon as its header is read.
extern "C" void StopAfterScanLimit(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number <= MaxProgressiveScans) return;
    static_cast<Session*>(info->client_data)->TooManyScans = true;
    info->err->msg_code = JERR_NOT_COMPILED;  // any fatal code: the trap jumps out
    (*info->err->error_exit)(common);
}

// Guarded steps: each returns false when jpeglib raised an error. No C++ object lives in them, so
// the longjmp out of jpeglib skips no destructor.
bool GuardedReadHeader(Session* s, const uint8_t* data, size_t size) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_create_decompress(&s->Info);
    s->Info.client_data = s;
    s->Progress.progress_monitor = StopAfterScanLimit;
    s->Info.progress = &s->Progress;
    jpeg_mem_src(&s->Info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s->Info, TRUE);
    const J_COLOR_SPACE source = s->Info.jpeg_color_space;
    s->Cmyk = source == JCS_CMYK || source == JCS_YCCK;
    s->AdobeInverted = s->Info.saw_Adobe_marker;
    s->Info.out_color_space = s->Cmyk ? JCS_CMYK : NativeArgb;
    jpeg_calc_output_dimensions(&s->Info);
    return true;
}

bool GuardedSetScale(Session* s, unsigned eighths, bool exactPixels) {
    if (setjmp(s->Trap.Jump)) return false;
    s->Info.scale_num = eighths;
    s->Info.scale_denom = 8;
    if (!exactPixels) {
        s->Info.do_fancy_upsampling = FALSE;
    }
    jpeg_calc_output_dimensions(&s->Info);
    return true;
}

bool GuardedStart(Session* s) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_start_decompress(&s->Info);
    return true;
}

bool GuardedReadRow(Session* s, uint32_t* target) {
    if (setjmp(s->Trap.Jump)) return false;
    JSAMPROW row = s->Cmyk ? s->CmykRow.data() : reinterpret_cast<JSAMPROW>(target);
    return jpeg_read_scanlines(&s->Info, &row, 1) == 1;
}

}  // namespace

JpegRowReader::JpegRowReader(std::span<const uint8_t> bytes) : session_(std::make_unique<Session>()) {
    if (!GuardedReadHeader(session_.get(), bytes.data(), bytes.size()))
        throw ImagingError(Status::GenericError);
    if (session_->Info.output_components != 4) throw ImagingError(Status::GenericError);
    CheckRasterBudget(session_->Info.image_width, session_->Info.image_height);
    // Counted before any coefficient memory is taken: such a file fails in the time it takes to
    // read it. The progress monitor still stops whatever this count does not see.
    if (jpeg_has_multiple_scans(&session_->Info)) {
        const size_t firstScanData = static_cast<size_t>(session_->Info.src->next_input_byte - bytes.data());
        if (CountScans(bytes, firstScanData, MaxProgressiveScans) > MaxProgressiveScans) {
            session_->TooManyScans = true;
            ThrowDecodeError();
        }
    }
}

JpegRowReader::~JpegRowReader() = default;

int JpegRowReader::StoredWidth() const {
    return static_cast<int>(session_->Info.image_width);
}
int JpegRowReader::StoredHeight() const {
    return static_cast<int>(session_->Info.image_height);
}
int JpegRowReader::Width() const {
    return static_cast<int>(session_->Info.output_width);
}
int JpegRowReader::Height() const {
    return static_cast<int>(session_->Info.output_height);
}
int JpegRowReader::RowsRead() const {
    return static_cast<int>(session_->Info.output_scanline);
}
long JpegRowReader::Warnings() const {
    return session_->Trap.Manager.num_warnings;
}

void JpegRowReader::SetScale(int scaleEighths, bool exactPixels) {
    if (started_ || scaleEighths < 1 || scaleEighths > 8) throw ImagingError(Status::InvalidParameter);
    if (!GuardedSetScale(session_.get(), static_cast<unsigned>(scaleEighths), exactPixels))
        throw ImagingError(Status::GenericError);
}

size_t JpegRowReader::WholePictureBytes() const {
    const jpeg_decompress_struct& info = session_->Info;
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info))) return 0;
    size_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c)
        bytes +=
            size_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks * sizeof(JBLOCK);
    return bytes;
}

void JpegRowReader::Start() {
    ticket_ = DecodeMemoryBudget::Ticket(DecodeMemoryBudget::Shared(), WholePictureBytes());
    if (session_->Cmyk) session_->CmykRow.resize(static_cast<size_t>(Width()) * 4);
    if (!GuardedStart(session_.get())) ThrowDecodeError();
    started_ = true;
}

void JpegRowReader::ReadRow(uint32_t* row) {
    if (!started_) Start();
    if (RowsRead() >= Height()) throw ImagingError(Status::GenericError);
    if (!GuardedReadRow(session_.get(), row)) ThrowDecodeError();
    if (!session_->Cmyk) return;
    if (session_->CmykProfile)
        session_->CmykProfile->Apply(session_->CmykRow.data(), row, Width());
    else
        CmykRowToArgb(session_->CmykRow.data(), row, session_->Info.output_width, session_->AdobeInverted);
}

void JpegRowReader::RenderCmykThrough(std::shared_ptr<const ProfileTransform> transform) {
    if (started_) throw ImagingError(Status::InvalidParameter);
    session_->CmykProfile = std::move(transform);
}

void JpegRowReader::ThrowDecodeError() const {
    if (session_->TooManyScans)
        throw ImagingError(Status::GenericError,
                           "progressive JPEG of more than " + std::to_string(MaxProgressiveScans) + " scans");
    throw ImagingError(Status::GenericError);
}

int ShrinkOnLoadEighths(int storedWidth, int storedHeight, int targetWidth, int targetHeight,
                        double minimumFactor) {
    // jpeglib's fast paths are the powers of two; other eighths decode slower than they save.
    for (int eighths : {1, 2, 4}) {
        const int64_t width = (int64_t{storedWidth} * eighths + 7) / 8;
        const int64_t height = (int64_t{storedHeight} * eighths + 7) / 8;
        if (width < targetWidth || height < targetHeight) continue;
        // The DCT's own scaling is a fine filter when it lands on the target (give or take the
        // pixel its rounding up adds), and so is a box step that still has real shrinking to do;
        // a box step of little more than 1 only smears what the DCT left.
        const bool landsOnTarget = width - targetWidth <= 1 && height - targetHeight <= 1;
        const bool leavesRealShrinking =
            width >= targetWidth * minimumFactor && height >= targetHeight * minimumFactor;
        if (landsOnTarget || leavesRealShrinking) return eighths;
    }
    return 8;
}

}  // namespace velquo
