#include "imaging/JpegWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imaging/JpegErrorTrap.h"

#include <jerror.h>
#include "imaging/Status.h"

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

struct CompressSession {
    JpegErrorTrap Trap;
    jpeg_compress_struct Info;
    MemoryDestination Destination;
};

// Returns false when jpeglib raised an error. Holds no C++ object: see JpegErrorTrap.h.
bool Compress(CompressSession* s, const Raster* raster, const JpegSettings* settings, unsigned char* rgbRow) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_create_compress(&s->Info);
    s->Info.dest = &s->Destination.Manager;
    s->Info.image_width = static_cast<JDIMENSION>(raster->Width);
    s->Info.image_height = static_cast<JDIMENSION>(raster->Height);
    s->Info.input_components = 3;
    s->Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s->Info);
    jpeg_set_quality(&s->Info, std::clamp(settings->Quality, 1, 100), TRUE);
    s->Info.dct_method = JDCT_FLOAT;
    if (settings->DensityDpi72) {
        s->Info.density_unit = 1;
        s->Info.X_density = 72;
        s->Info.Y_density = 72;
    }
    jpeg_start_compress(&s->Info, TRUE);
    while (s->Info.next_scanline < s->Info.image_height) {
        const uint32_t* pixel = raster->Row(static_cast<int>(s->Info.next_scanline));
        unsigned char* out = rgbRow;
        for (int x = 0; x < raster->Width; ++x, ++pixel) {
            *out++ = static_cast<unsigned char>(RedOf(*pixel));
            *out++ = static_cast<unsigned char>(GreenOf(*pixel));
            *out++ = static_cast<unsigned char>(BlueOf(*pixel));
        }
        JSAMPROW row = rgbRow;
        jpeg_write_scanlines(&s->Info, &row, 1);
    }
    jpeg_finish_compress(&s->Info);
    return true;
}

struct SessionOwner {
    CompressSession Session;
    SessionOwner() {
        std::memset(&Session.Info, 0, sizeof Session.Info);
        Session.Info.err = InstallJpegErrorTrap(Session.Trap);
        MemoryDestination& dest = Session.Destination;
        dest.Manager.init_destination = InitDestination;
        dest.Manager.empty_output_buffer = GrowDestination;
        dest.Manager.term_destination = TermDestination;
        dest.Data = static_cast<unsigned char*>(std::malloc(FirstCapacity));
        dest.Capacity = dest.Data != nullptr ? FirstCapacity : 0;
    }
    ~SessionOwner() {
        jpeg_destroy_compress(&Session.Info);
        std::free(Session.Destination.Data);
    }
};

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Raster& raster, const JpegSettings& settings) {
    if (raster.Width <= 0 || raster.Height <= 0 || raster.Width > JPEG_MAX_DIMENSION ||
        raster.Height > JPEG_MAX_DIMENSION)
        throw ImagingError(Status::InvalidParameter);
    std::vector<unsigned char> rgbRow(static_cast<size_t>(raster.Width) * 3);
    SessionOwner owner;
    if (owner.Session.Destination.Data == nullptr) throw ImagingError(Status::OutOfMemory);
    if (!Compress(&owner.Session, &raster, &settings, rgbRow.data())) throw ImagingError(Status::OutOfMemory);
    const MemoryDestination& dest = owner.Session.Destination;
    return std::vector<uint8_t>(dest.Data, dest.Data + (dest.Capacity - dest.Manager.free_in_buffer));
}

}  // namespace velquo
