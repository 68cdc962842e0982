#include "imaging/formats/JpegRowWriter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "imaging/formats/JpegErrorTrap.h"
#include "imaging/io/Status.h"

#include <jerror.h>

namespace velquo {

namespace {

// A growing malloc'd buffer as jpeglib's destination. (jpeglib's own memory destination loses
// track of its buffer when an error strikes after it has grown.)
struct MemoryDestination {
    jpeg_destination_mgr Manager;  // first member: jpeglib sees a pointer to it
    unsigned char* Data = nullptr;
    size_t Capacity = 0;
};

constexpr size_t FirstCapacity = 64 * 1024;

// Rows go in as they are, 0xAARRGGBB words, alpha skipped: jpeglib converts these layouts with
// the same arithmetic as plain RGB.
constexpr J_COLOR_SPACE NativeXrgb = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

extern "C" void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->Manager.next_output_byte = dest->Data;
    dest->Manager.free_in_buffer = dest->Capacity;
}

extern "C" boolean GrowDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    const size_t grown = dest->Capacity * 2;
    auto* data = static_cast<unsigned char*>(std::realloc(dest->Data, grown));
    if (data == nullptr) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    dest->Manager.next_output_byte = data + dest->Capacity;
    dest->Manager.free_in_buffer = grown - dest->Capacity;
    dest->Data = data;
    dest->Capacity = grown;
    return TRUE;
}

extern "C" void TermDestination(j_compress_ptr) {}

}  // namespace

struct JpegRowWriter::Session {
    JpegErrorTrap Trap;
    jpeg_compress_struct Info;
    MemoryDestination Destination;

    Session() {
        std::memset(&Info, 0, sizeof Info);
        Info.err = InstallJpegErrorTrap(Trap);
        Destination.Manager.init_destination = InitDestination;
        Destination.Manager.empty_output_buffer = GrowDestination;
        Destination.Manager.term_destination = TermDestination;
        Destination.Data = static_cast<unsigned char*>(std::malloc(FirstCapacity));
        Destination.Capacity = Destination.Data != nullptr ? FirstCapacity : 0;
    }
    ~Session() {
        jpeg_destroy_compress(&Info);
        std::free(Destination.Data);
    }
};

namespace {

using Session = JpegRowWriter::Session;

// Guarded steps: each returns false when jpeglib raised an error. No C++ object lives in them, so
// the longjmp out of jpeglib skips no destructor.
bool GuardedStart(Session* s, int width, int height, const JpegSettings* settings, const uint8_t* profile,
                  size_t profileSize) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_create_compress(&s->Info);
    s->Info.dest = &s->Destination.Manager;
    s->Info.image_width = static_cast<JDIMENSION>(width);
    s->Info.image_height = static_cast<JDIMENSION>(height);
    s->Info.input_components = 4;
    s->Info.in_color_space = NativeXrgb;
    jpeg_set_defaults(&s->Info);
    jpeg_set_quality(&s->Info, std::clamp(settings->Quality, 1, 100), TRUE);
    s->Info.dct_method = JDCT_FLOAT;
    s->Info.optimize_coding = settings->OptimizeCoding ? TRUE : FALSE;
    if (settings->Progressive) jpeg_simple_progression(&s->Info);
    if (settings->DensityDpi72) {
        s->Info.density_unit = 1;
        s->Info.X_density = 72;
        s->Info.Y_density = 72;
    }
    jpeg_start_compress(&s->Info, TRUE);
    if (profileSize != 0) jpeg_write_icc_profile(&s->Info, profile, static_cast<unsigned>(profileSize));
    return true;
}

bool GuardedWriteRow(Session* s, const uint32_t* pixels) {
    if (setjmp(s->Trap.Jump)) return false;
    // jpeglib only reads the row.
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(pixels));
    jpeg_write_scanlines(&s->Info, &row, 1);
    return true;
}

bool GuardedFinish(Session* s) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_finish_compress(&s->Info);
    return true;
}

}  // namespace

JpegRowWriter::JpegRowWriter(int width, int height, const JpegSettings& settings,
                             std::span<const uint8_t> iccProfile)
    : session_(std::make_unique<Session>()) {
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        throw ImagingError(Status::InvalidParameter);
    if (session_->Destination.Data == nullptr) throw ImagingError(Status::OutOfMemory);
    if (!GuardedStart(session_.get(), width, height, &settings, iccProfile.data(), iccProfile.size()))
        throw ImagingError(Status::OutOfMemory);
}

JpegRowWriter::~JpegRowWriter() = default;

void JpegRowWriter::WriteRow(const uint32_t* row) {
    if (session_->Info.next_scanline >= session_->Info.image_height || !GuardedWriteRow(session_.get(), row))
        throw ImagingError(Status::OutOfMemory);
}

std::vector<uint8_t> JpegRowWriter::Finish() {
    if (session_->Info.next_scanline != session_->Info.image_height || !GuardedFinish(session_.get()))
        throw ImagingError(Status::InvalidParameter);
    const MemoryDestination& dest = session_->Destination;
    return std::vector<uint8_t>(dest.Data, dest.Data + (dest.Capacity - dest.Manager.free_in_buffer));
}

}  // namespace velquo
