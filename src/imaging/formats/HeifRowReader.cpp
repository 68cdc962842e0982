#include "imaging/formats/HeifRowReader.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "imaging/formats/CodedPixels.h"
#include "imaging/colour/HdrToneMap.h"
#include "imaging/formats/HeifContainer.h"
#include "imaging/formats/HeifTransforms.h"
#include "imaging/colour/ProfileTransform.h"
#include "imaging/Raster.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/Status.h"
#include "imaging/formats/StraightAlpha.h"

namespace velquo {

namespace {

// libheif refuses a side at or beyond this before it allocates anything: the image's own size, and
// the canvas a grid or an overlay declares, however libheif has read it from damaged data. Sides up
// to 16384 keep any canvas within the raster budget (16384 x 16384 is MaxRasterPixels); a HEIF of
// a longer side is refused, though its area would fit. Phones' largest (200 MP) are 16320 wide.
constexpr int MaxHeifSide = 16385;

// EXIF beyond this cannot go into a JPEG's APP1 segment anyway.
constexpr size_t MaxExifBytes = size_t{1} << 20;

void InitialiseLibheif() {
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

[[noreturn]] void Fail(const heif_error& error) {
    // libheif's messages may end with a line break or hold several lines; one line is told.
    std::string reason = error.message != nullptr && *error.message != '\0' ? error.message : "unreadable";
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    throw ImagingError(Status::GenericError, "HEIF: " + reason);
}

void Check(const heif_error& error) {
    if (error.code != heif_error_Ok) Fail(error);
}

}  // namespace

struct HeifRowReader::Session {
    const ByteSource* Source = nullptr;
    int64_t Position = 0;
    bool SourceFailed = false;
    heif_context* Context = nullptr;
    heif_image_handle* Handle = nullptr;
    heif_image* Image = nullptr;  // the decoded picture, once decoded
    const uint8_t* Plane = nullptr;
    int Stride = 0;
    bool HasAlpha = false;
    bool Premultiplied = false;
    // An HDR picture's samples, 16 bits each, and what brings them into sRGB.
    bool Deep = false;
    int Bits = 8;
    std::unique_ptr<HdrToneMap> ToneMap;
    std::shared_ptr<const ProfileTransform> ToSrgb;
    std::vector<float> Linear;          // a row of tone-mapped light
    std::vector<uint16_t> WideSamples;  // a row of an HDR picture's samples as numbers

    ~Session() {
        if (Image != nullptr) heif_image_release(Image);
        if (Handle != nullptr) heif_image_handle_release(Handle);
        if (Context != nullptr) heif_context_free(Context);
    }
};

namespace {

using Session = HeifRowReader::Session;

// libheif's reader over a byte source; nothing may throw through libheif's frames.
int64_t Position(void* userdata) {
    return static_cast<Session*>(userdata)->Position;
}

int Read(void* data, size_t size, void* userdata) {
    auto* s = static_cast<Session*>(userdata);
    try {
        const size_t got = s->Source->ReadAt(static_cast<uint64_t>(s->Position),
                                             std::span(static_cast<uint8_t*>(data), size));
        s->Position += static_cast<int64_t>(got);
        return got == size ? 0 : 1;
    } catch (...) {
        s->SourceFailed = true;
        return 1;
    }
}

int Seek(int64_t position, void* userdata) {
    auto* s = static_cast<Session*>(userdata);
    if (position < 0 || static_cast<uint64_t>(position) > s->Source->Size()) return 1;
    s->Position = position;
    return 0;
}

heif_reader_grow_status WaitForFileSize(int64_t target, void* userdata) {
    const auto* s = static_cast<Session*>(userdata);
    return target >= 0 && static_cast<uint64_t>(target) <= s->Source->Size()
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader SourceReader = {1, Position, Read, Seek, WaitForFileSize};

// The primary image's colour by numbers, when its colour box says 'nclx' (no ICC profile).
NclxColour NclxOf(const heif_image_handle* handle) {
    NclxColour colour;
    if (heif_image_handle_get_color_profile_type(handle) != heif_color_profile_type_nclx) return colour;
    heif_color_profile_nclx* nclx = nullptr;
    // libheif hands back the profile it allocated even when it refuses its values (primaries or a
    // transfer it does not know): freed in either case.
    const heif_error read = heif_image_handle_get_nclx_color_profile(handle, &nclx);
    if (read.code != heif_error_Ok || nclx == nullptr) {
        heif_nclx_color_profile_free(nclx);
        return colour;
    }
    colour.Primaries = nclx->color_primaries;
    colour.Transfer = nclx->transfer_characteristics;
    const float xy[8] = {nclx->color_primary_red_x,   nclx->color_primary_red_y,  nclx->color_primary_green_x,
                         nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
                         nclx->color_primary_white_x, nclx->color_primary_white_y};
    std::copy(std::begin(xy), std::end(xy), colour.Chromaticities);
    heif_nclx_color_profile_free(nclx);
    return colour;
}

}  // namespace

HeifRowReader::HeifRowReader(const ByteSource& source) : session_(std::make_unique<Session>()) {
    Open(source);
}

HeifRowReader::HeifRowReader(std::span<const uint8_t> bytes)
    : ownSource_(std::make_unique<MemoryByteSource>(bytes)), session_(std::make_unique<Session>()) {
    Open(*ownSource_);
}

HeifRowReader::~HeifRowReader() = default;

void HeifRowReader::Open(const ByteSource& source) {
    InitialiseLibheif();
    Session& s = *session_;
    s.Source = &source;
    s.Context = heif_context_alloc();
    if (s.Context == nullptr) throw ImagingError(Status::OutOfMemory);
    heif_context_set_maximum_image_size_limit(s.Context, MaxHeifSide);
    // The pictures of a batch already run side by side, one thread each.
    heif_context_set_max_decoding_threads(s.Context, 0);
    const heif_error read = heif_context_read_from_reader(s.Context, &SourceReader, &s, nullptr);
    if (s.SourceFailed) throw ImagingError(Status::Win32Error);
    Check(read);
    Check(heif_context_get_primary_image_handle(s.Context, &s.Handle));
    container_ = ReadHeifContainerFacts(source);
    // The sizes by the container's own boxes where it has them: the handle's turns its size only
    // for an 'irot' listed after the 'ispe', and gives a clean aperture's size uncut by the
    // picture's edges, though decoding applies every transform and cuts.
    storedWidth_ = heif_image_handle_get_ispe_width(s.Handle);
    storedHeight_ = heif_image_handle_get_ispe_height(s.Handle);
    width_ = heif_image_handle_get_width(s.Handle);
    height_ = heif_image_handle_get_height(s.Handle);
    if (container_.HasStoredSize()) {
        storedWidth_ = static_cast<int64_t>(container_.StoredWidth);
        storedHeight_ = static_cast<int64_t>(container_.StoredHeight);
        CheckRasterBudget(storedWidth_, storedHeight_);
        if (const auto shown = ShownHeifSize(storedWidth_, storedHeight_, container_.PrimaryTransforms)) {
            width_ = static_cast<int>(shown->Width);
            height_ = static_cast<int>(shown->Height);
        }
    }
    if (width_ <= 0 || height_ <= 0) throw ImagingError(Status::GenericError, "HEIF: the image has no size");
    CheckRasterBudget(width_, height_);
    // The stored size too: cropping may hide most of a huge coded picture.
    CheckRasterBudget(storedWidth_, storedHeight_);
    CheckCodedPixels("HEIF", std::max<int64_t>(width_, storedWidth_), std::max<int64_t>(height_, storedHeight_),
                     source.Size());
    // A grid's or overlay's canvas is allocated as its own data declares, whatever 'ispe' says.
    if (container_.CanvasWidth != 0 || container_.CanvasHeight != 0) {
        CheckRasterBudget(static_cast<int64_t>(container_.CanvasWidth),
                          static_cast<int64_t>(container_.CanvasHeight));
        CheckCodedPixels("HEIF", static_cast<int64_t>(container_.CanvasWidth),
                         static_cast<int64_t>(container_.CanvasHeight), source.Size());
    }
    s.HasAlpha = heif_image_handle_has_alpha_channel(s.Handle) != 0;
    s.Premultiplied = s.HasAlpha && heif_image_handle_is_premultiplied_alpha(s.Handle) != 0;
    nclx_ = NclxOf(s.Handle);
}

bool HeifRowReader::HasAlpha() const {
    return session_->HasAlpha;
}

size_t HeifRowReader::WholePictureBytes() const {
    const int bits = heif_image_handle_get_luma_bits_per_pixel(session_->Handle);
    const size_t sampleBytes = bits > 8 ? 2 : 1;
    const size_t stored = static_cast<size_t>(std::max<int64_t>(storedWidth_ * storedHeight_, 0));
    const size_t shown = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // The codec's planes (up to three full ones and alpha), and the interleaved copy: 8 bits a
    // sample, or 16 for an HDR picture's samples.
    size_t bytes = stored * 4 * sampleBytes + stored * 4 * (ToneMaps() && bits > 8 ? 2 : 1);
    // Transformed here: the stored picture and the one shown, both 32-bit rasters.
    if (AppliesOwnTransforms()) bytes += stored * 4 + shown * 4;
    return bytes;
}

void HeifRowReader::Decode() {
    Session& s = *session_;
    ticket_ = DecodeMemoryBudget::Ticket(DecodeMemoryBudget::Shared(), WholePictureBytes());
    std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options) throw ImagingError(Status::OutOfMemory);
    // An HDR picture keeps its bits for the tone map; the rest is reduced to 8 by libheif.
    if (ToneMaps()) {
        s.ToSrgb = ProfileTransform::For(LinearLightProfile(nclx_), TransformInput::LinearFloatRows);
        if (!s.ToSrgb) throw ImagingError(Status::GenericError, "HEIF: its HDR colour cannot be rendered");
        s.Deep = heif_image_handle_get_luma_bits_per_pixel(s.Handle) > 8;
    }
    options->convert_hdr_to_8bit = s.Deep ? 0 : 1;
    // libheif mirrors only pictures of 8 bits a sample; a mirrored picture is turned here instead.
    options->ignore_transformations = AppliesOwnTransforms() ? 1 : 0;
    const heif_chroma chroma =
        s.Deep ? (s.HasAlpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
               : (s.HasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    const heif_error decoded =
        heif_decode_image(s.Handle, &s.Image, heif_colorspace_RGB, chroma, options.get());
    if (s.SourceFailed) throw ImagingError(Status::Win32Error);
    Check(decoded);
    const int decodedWidth = AppliesOwnTransforms() ? static_cast<int>(storedWidth_) : width_;
    const int decodedHeight = AppliesOwnTransforms() ? static_cast<int>(storedHeight_) : height_;
    s.Plane = heif_image_get_plane_readonly(s.Image, heif_channel_interleaved, &s.Stride);
    s.Bits = heif_image_get_bits_per_pixel_range(s.Image, heif_channel_interleaved);
    if (s.Plane == nullptr || heif_image_get_width(s.Image, heif_channel_interleaved) != decodedWidth ||
        heif_image_get_height(s.Image, heif_channel_interleaved) != decodedHeight ||
        (s.Deep ? s.Bits <= 8 || s.Bits > 16 : s.Bits != 8))
        throw ImagingError(Status::GenericError,
                           s.Deep ? "HEIF: the decoder gave no 16-bit picture of the image's size"
                                  : "HEIF: the decoder gave no 8-bit picture of the image's size");
    damaged_ = heif_image_get_decoding_warnings(s.Image, 0, nullptr, 0) > 0;
    if (ToneMaps()) s.ToneMap = std::make_unique<HdrToneMap>(nclx_, s.Bits);
    if (!AppliesOwnTransforms()) return;

    Raster stored(decodedWidth, decodedHeight);
    for (int y = 0; y < decodedHeight; ++y)
        ConvertRow(s.Plane + static_cast<size_t>(y) * static_cast<size_t>(s.Stride), stored.Row(y));
    heif_image_release(s.Image);
    s.Image = nullptr;
    s.Plane = nullptr;
    shown_ = ApplyHeifTransforms(std::move(stored), container_.PrimaryTransforms);
    if (shown_.Width != width_ || shown_.Height != height_)
        throw ImagingError(Status::GenericError, "HEIF: its transforms give a picture of another size");
}

void HeifRowReader::ConvertRow(const uint8_t* in, uint32_t* row) {
    Session& s = *session_;
    const int width = heif_image_get_width(s.Image, heif_channel_interleaved);
    const int channels = s.HasAlpha ? 4 : 3;
    if (s.ToneMap) {
        // Samples of 16 bits little-endian (or 8 for an 8-bit HDR picture) as numbers.
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(channels);
        const std::span<const uint8_t> stored(in, count * (s.Deep ? 2 : 1));
        s.WideSamples.resize(count);
        for (size_t i = 0; i < count; ++i)
            s.WideSamples[i] = s.Deep ? ReadLittle16(stored, 2 * i) : stored[i];
        const uint16_t* samples = s.WideSamples.data();
        s.Linear.resize(static_cast<size_t>(width) * 3);
        s.ToneMap->LinearRow(samples, channels, width, s.Linear.data());
        s.ToSrgb->Apply(s.Linear.data(), row, width);
        if (s.HasAlpha) {
            const uint32_t top = (1u << s.Bits) - 1;
            for (int x = 0; x < width; ++x) {
                const uint32_t alpha = (samples[static_cast<size_t>(x) * 4 + 3] * 255u + top / 2) / top;
                row[x] = (row[x] & 0xFFFFFFu) | std::min<uint32_t>(alpha, 255) << 24;
            }
        }
    } else if (s.HasAlpha) {
        for (int x = 0; x < width; ++x, in += 4) row[x] = MakeArgb(in[3], in[0], in[1], in[2]);
    } else {
        for (int x = 0; x < width; ++x, in += 3) row[x] = MakeArgb(0xFF, in[0], in[1], in[2]);
    }
    if (s.HasAlpha && s.Premultiplied) Unpremultiply(row, width);
}

void HeifRowReader::ReadRow(uint32_t* row) {
    if (rowsRead_ >= height_) throw ImagingError(Status::GenericError);
    if (session_->Image == nullptr && shown_.Pixels.empty()) Decode();
    if (!shown_.Pixels.empty()) {
        std::copy_n(shown_.Row(rowsRead_), width_, row);
    } else {
        const Session& s = *session_;
        ConvertRow(s.Plane + static_cast<size_t>(rowsRead_) * static_cast<size_t>(s.Stride), row);
    }
    ++rowsRead_;
}

EmbeddedProfile HeifRowReader::Profile() const {
    EmbeddedProfile profile;
    const heif_image_handle* handle = session_->Handle;
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_nclx && HandlingOf(nclx_) == NclxHandling::Profile) {
        profile.Bytes = NclxIccProfile(nclx_);
        return profile;
    }
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return profile;
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > MaxInflatedProfileBytes) return profile;
    profile.Bytes.resize(size);
    if (heif_image_handle_get_raw_color_profile(handle, profile.Bytes.data()).code != heif_error_Ok)
        return {};
    // libheif gives monochrome pictures as RGB rows whose channels agree, which a grey profile takes.
    if (ProfileTransform::SpaceOf(profile.Bytes) == ProfileSpace::Grey) profile.Samples = SourceSamples::Grey;
    return profile;
}

std::vector<uint8_t> HeifRowReader::Exif() const {
    const heif_image_handle* handle = session_->Handle;
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) return {};
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size < 4 || size > MaxExifBytes) return {};
    std::vector<uint8_t> block(size);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
    // A 32-bit count of bytes before the TIFF header, then those bytes (usually "Exif\0\0").
    const uint64_t skip = ReadBig32(block, 0);
    if (skip > size - 4) return {};
    block.erase(block.begin(), block.begin() + 4 + static_cast<std::ptrdiff_t>(skip));
    return block;
}

bool HeifRowReader::ContainerTransforms() const {
    return container_.PrimaryTransformed;
}

}  // namespace velquo
