#include "exif/JpegImage.h"

#include <cstring>

#include "files/FileIo.h"
#include "imaging/formats/JpegErrorTrap.h"

namespace velquo {

namespace {

struct HeaderSession {
    JpegErrorTrap Trap;
    jpeg_decompress_struct Info;
    HeaderSession() {
        std::memset(&Info, 0, sizeof Info);
        Info.err = InstallJpegErrorTrap(Trap);
    }
    ~HeaderSession() { jpeg_destroy_decompress(&Info); }
    HeaderSession(const HeaderSession&) = delete;
    HeaderSession& operator=(const HeaderSession&) = delete;
};

// Guarded: no C++ object lives here, so jpeglib's longjmp skips no destructor.
bool ReadFrameHeader(HeaderSession* s, const uint8_t* data, size_t size) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_create_decompress(&s->Info);
    jpeg_mem_src(&s->Info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&s->Info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

std::optional<JpegFrameSize> ReadJpegFrameSize(std::span<const uint8_t> bytes) {
    HeaderSession session;
    if (bytes.empty() || !ReadFrameHeader(&session, bytes.data(), bytes.size())) return std::nullopt;
    return JpegFrameSize{static_cast<int32_t>(session.Info.image_width),
                         static_cast<int32_t>(session.Info.image_height)};
}

JpegImage LoadJpegImage(const std::filesystem::path& path) {
    JpegImage image;
    image.Bytes = ReadWholeFile(path);
    const std::optional<JpegFrameSize> size = ReadJpegFrameSize(image.Bytes);
    if (!size) throw NotJpegError("not a JPEG stream");
    image.Width = size->Width;
    image.Height = size->Height;
    return image;
}

}  // namespace velquo
