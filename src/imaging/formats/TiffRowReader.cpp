#include "imaging/formats/TiffRowReader.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "imaging/geometry/Orientation.h"
#include "imaging/io/Status.h"
#include "imaging/formats/StraightAlpha.h"

namespace velquo {

struct TiffRowReader::Session {
    const ByteSource* Source = nullptr;
    uint64_t Position = 0;
    bool SourceFailed = false;  // the file could not be read: not the picture's fault
    std::string Message;        // libtiff's last error
    TIFF* Tiff = nullptr;
    TIFFRGBAImage Image{};
    bool ImageBegun = false;

    ~Session() {
        if (ImageBegun) TIFFRGBAImageEnd(&Image);
        if (Tiff != nullptr) TIFFClose(Tiff);
    }
};

namespace {

using Session = TiffRowReader::Session;

Session* Of(thandle_t handle) {
    return static_cast<Session*>(handle);
}

// libtiff's file procedures over the byte source; nothing may throw through libtiff's frames.
tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
    Session* s = Of(handle);
    if (size <= 0) return 0;
    try {
        const size_t got = s->Source->ReadAt(
            s->Position, std::span(static_cast<uint8_t*>(buffer), static_cast<size_t>(size)));
        s->Position += got;
        return static_cast<tmsize_t>(got);
    } catch (...) {
        s->SourceFailed = true;
        return -1;
    }
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;  // sources are never written
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    Session* s = Of(handle);
    const uint64_t base = whence == SEEK_CUR ? s->Position : whence == SEEK_END ? s->Source->Size() : 0;
    s->Position = base + offset;
    return s->Position;
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return Of(handle)->Source->Size();
}

int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int KeepError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    Session* s = static_cast<Session*>(user);
    s->Message = module != nullptr && *module != '\0' ? std::string(module) + ": " + text : text;
    return 1;  // handled: nothing goes to standard error
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// libtiff refuses any single allocation beyond this: the pixels of the largest picture the raster
// budget admits, at 8 bits a channel.
constexpr tmsize_t MaxSingleAllocation = static_cast<tmsize_t>(MaxRasterPixels * 4);

}  // namespace

TiffRowReader::TiffRowReader(const ByteSource& source) : session_(std::make_unique<Session>()) {
    Open(source);
}

TiffRowReader::TiffRowReader(std::span<const uint8_t> bytes)
    : ownSource_(std::make_unique<MemoryByteSource>(bytes)), session_(std::make_unique<Session>()) {
    Open(*ownSource_);
}

TiffRowReader::~TiffRowReader() = default;

void TiffRowReader::Fail(const char* what) const {
    if (session_->SourceFailed) throw ImagingError(Status::Win32Error);
    std::string reason = what != nullptr && *what != '\0' ? what : session_->Message;
    if (reason.empty()) reason = "unreadable";
    throw ImagingError(Status::GenericError, "TIFF: " + reason);
}

void TiffRowReader::Open(const ByteSource& source) {
    Session& s = *session_;
    s.Source = &source;
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    if (!options) throw ImagingError(Status::OutOfMemory);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &s);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, &s);
    // "m": no memory mapping, the procedures above do all reading.
    s.Tiff = TIFFClientOpenExt("picture", "rm", &s, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                               MapProc, UnmapProc, options.get());
    if (s.Tiff == nullptr) Fail(nullptr);

    uint32_t width = 0, height = 0;
    if (!TIFFGetField(s.Tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(s.Tiff, TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        Fail("the image has no size");
    CheckRasterBudget(width, height);
    storedWidth_ = static_cast<int>(width);
    storedHeight_ = static_cast<int>(height);
    uint16_t orientation = 1;
    TIFFGetFieldDefaulted(s.Tiff, TIFFTAG_ORIENTATION, &orientation);
    orientation_ = orientation >= 1 && orientation <= 8 ? orientation : 1;
    width_ = SwapsSides(orientation_) ? storedHeight_ : storedWidth_;
    height_ = SwapsSides(orientation_) ? storedWidth_ : storedHeight_;

    char message[1024] = "";
    if (!TIFFRGBAImageOK(s.Tiff, message)) Fail(message);
    CheckStripSizes();
    if (!TIFFRGBAImageBegin(&s.Image, s.Tiff, 1, message)) Fail(message);
    s.ImageBegun = true;
    // Rows as stored, top row first: no flips of libtiff's own; turning is done here.
    s.Image.req_orientation = s.Image.orientation;

    uint32_t rows = 0;
    if (TIFFIsTiled(s.Tiff))
        TIFFGetField(s.Tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(s.Tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    bandRows_ = static_cast<int>(std::clamp<uint32_t>(rows, 1, height));
}

void TiffRowReader::CheckStripSizes() const {
    TIFF* tiff = session_->Tiff;
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const uint64_t decoded = tiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    if (decoded <= TiffStripBytesTrusted) return;
    const uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const uint64_t stored = TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error != 0 || stored * MaxTiffExpansion < decoded)
            Fail((std::string(tiled ? "tile " : "strip ") + std::to_string(i) + " of " +
                  std::to_string(stored) + " bytes cannot hold the " + std::to_string(decoded) +
                  " bytes its header declares")
                     .c_str());
    }
}

bool TiffRowReader::HasAlpha() const {
    return session_->Image.alpha != 0 && !cmykTransform_;
}

size_t TiffRowReader::WholePictureBytes() const {
    const size_t rowBytes = static_cast<size_t>(storedWidth_) * 4;
    if (orientation_ != OrientationAsStored) return 2 * rowBytes * static_cast<size_t>(storedHeight_);
    TIFF* tiff = session_->Tiff;
    const uint64_t strip = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    return rowBytes * static_cast<size_t>(bandRows_) + static_cast<size_t>(strip);
}

void TiffRowReader::RenderCmykThrough(std::shared_ptr<const ProfileTransform> transform) {
    TIFF* tiff = session_->Tiff;
    uint16_t photometric = 0, inks = INKSET_CMYK, bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inks);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (started_ || !transform || photometric != PHOTOMETRIC_SEPARATED || inks != INKSET_CMYK || bits != 8 ||
        samples < 4 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff))
        return;
    cmykTransform_ = std::move(transform);
    samplesPerPixel_ = samples;
}

// Scanlines of ink read as stored and rendered through the profile, row by row; any samples
// beyond the four inks (alpha, spot colours) are left out.
void TiffRowReader::ReadCmykBand(int firstRow, int rows, uint32_t* into) {
    Session& s = *session_;
    std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize64(s.Tiff)));
    std::vector<uint8_t> inks(static_cast<size_t>(storedWidth_) * 4);
    for (int y = 0; y < rows; ++y) {
        s.Message.clear();
        if (TIFFReadScanline(s.Tiff, line.data(), static_cast<uint32_t>(firstRow + y), 0) < 0) Fail(nullptr);
        if (line.size() < static_cast<size_t>(storedWidth_) * samplesPerPixel_)
            Fail("a scanline is too short");
        for (int x = 0; x < storedWidth_; ++x)
            std::copy_n(line.data() + static_cast<size_t>(x) * samplesPerPixel_, 4,
                        inks.data() + size_t(x) * 4);
        cmykTransform_->Apply(inks.data(), into + static_cast<size_t>(y) * storedWidth_, storedWidth_);
    }
}

void TiffRowReader::ReadBand(int firstRow, int rows, uint32_t* into) {
    if (cmykTransform_) {
        ReadCmykBand(firstRow, rows, into);
        return;
    }
    Session& s = *session_;
    s.Image.row_offset = firstRow;
    s.Image.col_offset = 0;
    s.Message.clear();
    if (!TIFFRGBAImageGet(&s.Image, into, static_cast<uint32_t>(storedWidth_), static_cast<uint32_t>(rows)))
        Fail(nullptr);
    // libtiff packs A, B, G, R from the high byte down, its colours multiplied by alpha.
    const size_t count = static_cast<size_t>(storedWidth_) * static_cast<size_t>(rows);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t abgr = into[i];
        into[i] = MakeArgb(TIFFGetA(abgr), TIFFGetR(abgr), TIFFGetG(abgr), TIFFGetB(abgr));
    }
    if (s.Image.alpha != 0)
        for (int y = 0; y < rows; ++y)
            Unpremultiply(into + static_cast<size_t>(y) * storedWidth_, storedWidth_);
}

void TiffRowReader::ReadRow(uint32_t* row) {
    if (rowsRead_ >= height_) throw ImagingError(Status::GenericError);
    if (!started_) {
        ticket_ = DecodeMemoryBudget::Ticket(DecodeMemoryBudget::Shared(), WholePictureBytes());
        started_ = true;
        if (orientation_ != OrientationAsStored) {
            Raster stored(storedWidth_, storedHeight_);
            ReadBand(0, storedHeight_, stored.Pixels.data());
            band_ = Oriented(stored, orientation_).Pixels;
            bandCount_ = height_;
        } else {
            band_.resize(static_cast<size_t>(bandRows_) * static_cast<size_t>(width_));
        }
    }
    if (rowsRead_ >= bandFirst_ + bandCount_) {
        bandFirst_ = rowsRead_;
        bandCount_ = std::min(bandRows_, height_ - rowsRead_);
        ReadBand(bandFirst_, bandCount_, band_.data());
    }
    std::copy_n(band_.data() + static_cast<size_t>(rowsRead_ - bandFirst_) * static_cast<size_t>(width_),
                width_, row);
    ++rowsRead_;
}

EmbeddedProfile TiffRowReader::Profile() const {
    EmbeddedProfile profile;
    uint32_t size = 0;
    void* data = nullptr;
    if (!TIFFGetField(session_->Tiff, TIFFTAG_ICCPROFILE, &size, &data) || data == nullptr || size == 0 ||
        size > MaxInflatedProfileBytes)
        return profile;
    const auto* bytes = static_cast<const uint8_t*>(data);
    profile.Bytes.assign(bytes, bytes + size);
    uint16_t photometric = PHOTOMETRIC_RGB;
    TIFFGetFieldDefaulted(session_->Tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
        profile.Samples = SourceSamples::Grey;
    else if (photometric == PHOTOMETRIC_SEPARATED)
        profile.Samples = SourceSamples::Cmyk;
    return profile;
}

}  // namespace velquo
