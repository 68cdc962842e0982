#include "imaging/colour/IccProfileReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "imaging/io/ByteSource.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/ImageFormat.h"
#include "imaging/formats/JpegErrorTrap.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/formats/JpegSegments.h"
#include "imaging/formats/PngHead.h"
#include "imaging/io/Status.h"
#include "imaging/formats/TiffRowReader.h"
#include "imaging/formats/WebpRowReader.h"

namespace velquo {

namespace {

constexpr std::string_view IccTag{"ICC_PROFILE\0", 12};

// Whether an APP2 segment starting with the ICC tag comes before the first scan, so that a picture
// without one never reaches the second header parse.
bool HasIccSegment(std::span<const uint8_t> bytes) {
    return FindJpegSegment(bytes, 0xE2, IccTag).has_value();
}

struct JpegProfileSession {
    JpegErrorTrap Trap;
    jpeg_decompress_struct Info;
    JOCTET* Profile = nullptr;
    unsigned ProfileLength = 0;

    JpegProfileSession() {
        std::memset(&Info, 0, sizeof Info);
        Info.err = InstallJpegErrorTrap(Trap);
    }
    ~JpegProfileSession() {
        std::free(Profile);
        jpeg_destroy_decompress(&Info);
    }
};

// No C++ object lives here, so the longjmp out of jpeglib skips no destructor.
bool GuardedReadJpegProfile(JpegProfileSession* s, const uint8_t* data, size_t size) {
    if (setjmp(s->Trap.Jump)) return false;
    jpeg_create_decompress(&s->Info);
    jpeg_mem_src(&s->Info, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&s->Info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&s->Info, TRUE);
    // FALSE for a missing chunk or a sequence that does not add up: the profile counts as none.
    return jpeg_read_icc_profile(&s->Info, &s->Profile, &s->ProfileLength) == TRUE;
}

EmbeddedProfile ReadJpegProfile(std::span<const uint8_t> bytes) {
    EmbeddedProfile result;
    if (!HasIccSegment(bytes)) return result;
    JpegProfileSession session;
    if (!GuardedReadJpegProfile(&session, bytes.data(), bytes.size()) || session.Profile == nullptr)
        return result;
    result.Bytes.assign(session.Profile, session.Profile + session.ProfileLength);
    const J_COLOR_SPACE space = session.Info.jpeg_color_space;
    if (space == JCS_CMYK || space == JCS_YCCK)
        result.Samples = SourceSamples::Cmyk;
    else if (space == JCS_GRAYSCALE)
        result.Samples = SourceSamples::Grey;
    result.InvertedCmyk = session.Info.saw_Adobe_marker;
    return result;
}

// A zlib stream inflated whole, or nothing when it is damaged or inflates beyond the limit.
std::vector<uint8_t> Inflate(std::span<const uint8_t> compressed) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    std::vector<uint8_t> out(
        std::min<size_t>(std::max<size_t>(compressed.size() * 4, 4096), MaxInflatedProfileBytes));
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out == out.size()) {
            if (out.size() >= MaxInflatedProfileBytes) break;
            out.resize(std::min(out.size() * 2, MaxInflatedProfileBytes));
        }
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && stream.avail_out != 0) break;  // input cut short
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    const bool complete = status == Z_STREAM_END;
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return complete ? out : std::vector<uint8_t>{};
}

// The chunks before the first IDAT: IHDR's colour type and the iCCP profile, which the format
// puts before the image data.
EmbeddedProfile ReadPngProfile(std::span<const uint8_t> bytes) {
    EmbeddedProfile result;
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const size_t length = ReadBig32(bytes, at);
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (length > bytes.size() - at - 12) break;
        const std::span<const uint8_t> data = bytes.subspan(at + 8, length);
        if (type == "IDAT" || type == "IEND") break;
        if (type == "IHDR" && length >= 10) {
            const uint8_t colourType = data[9];
            result.Samples = colourType == 0 || colourType == 4 ? SourceSamples::Grey : SourceSamples::Rgb;
        } else if (type == "iCCP") {
            // A name of 1 to 79 bytes, a zero, the compression method (0, zlib), the stream.
            const auto nameEnd = std::find(data.begin(), data.end(), uint8_t{0});
            const size_t streamAt = static_cast<size_t>(nameEnd - data.begin()) + 2;
            if (nameEnd != data.end() && streamAt <= data.size() && data[streamAt - 1] == 0)
                result.Bytes = Inflate(data.subspan(streamAt));
            break;
        }
        at += 12 + length;
    }
    return result;
}

}  // namespace

EmbeddedProfile ReadEmbeddedProfile(std::span<const uint8_t> picture) {
    switch (SniffImageFormat(picture)) {
        case ImageFormat::Jpeg: return ReadJpegProfile(picture);
        case ImageFormat::Png: return ReadPngProfile(picture);
        case ImageFormat::Bmp:
        case ImageFormat::Unknown: return {};
        default: return ReadEmbeddedProfile(MemoryByteSource(picture));
    }
}

EmbeddedProfile ReadEmbeddedProfile(const ByteSource& source) {
    // A picture its library refuses has no profile here; its decoder tells why.
    try {
        switch (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes))) {
            case ImageFormat::Heif: return HeifRowReader(source).Profile();
            case ImageFormat::Tiff: return TiffRowReader(source).Profile();
            case ImageFormat::WebP: {
                const std::vector<uint8_t> bytes = ReadWebpFile(source);
                return WebpRowReader(bytes).Profile();
            }
            case ImageFormat::Png: return ReadPngProfile(ReadPngHead(source));
            case ImageFormat::Jpeg: {
                if (const auto bytes = source.InMemory(); !bytes.empty()) return ReadJpegProfile(bytes);
                return ReadJpegProfile(ReadLeadingBytes(source, JpegBytesWorthReading(source)));
            }
            case ImageFormat::Bmp:
            case ImageFormat::Unknown: break;
        }
    } catch (const ImagingError&) {
    }
    return {};
}

}  // namespace velquo
