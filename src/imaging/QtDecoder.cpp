// PNG and BMP decoding through Qt's built-in image readers.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <string>

#include "imaging/ImageDecoder.h"
#include "imaging/Status.h"

namespace velquo {

namespace {

int32_t LittleEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                uint32_t{bytes[at + 3]} << 24);
}

// Pictures this small cost little whatever they hold; a damaged one shows what it can.
constexpr int64_t SmallBmpPixels = int64_t{4} << 20;

// Fails a BMP of more than SmallBmpPixels whose file holds less than half of the pixel data its
// header declares, before anything of the declared size is allocated: its cost would be set by the
// header, not by what it holds. One cut short nearer its end decodes as a viewer shows it, the
// missing rows blank. Uncompressed rows count by their stored size; an RLE row needs at least a
// run per 255 pixels and its end-of-line mark.
void CheckBmpHoldsItsPixels(std::span<const uint8_t> bytes, int64_t width, int64_t height, unsigned bitsPerPixel,
                            uint32_t compression) {
    const int64_t dataOffset = static_cast<uint32_t>(LittleEndian32(bytes, 10));
    const int64_t present = std::max<int64_t>(0, static_cast<int64_t>(bytes.size()) - dataOffset);
    int64_t rowBytes = 0;
    if (compression == 0 || compression == 3 || compression == 6)  // BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS
        rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    else if (compression == 1 || compression == 2)  // BI_RLE8, BI_RLE4
        rowBytes = 2 * ((width + 254) / 255) + 2;
    else
        return;  // JPEG or PNG inside, or unknown: the reader decides
    if (rowBytes == 0 || width * height <= SmallBmpPixels || present >= rowBytes * height / 2) return;
    throw ImagingError(Status::GenericError, "truncated BMP: holds " + std::to_string(present / rowBytes) +
                                                 " of " + std::to_string(height) + " rows");
}

// A BMP's declared size, checked against our budget before Qt sees it: Qt refuses absurd sizes
// too, but without telling why; then whether the file holds what it declares.
void CheckDeclaredBmpSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < 26) return;  // too short to hold a size; the reader will say so
    const int32_t headerSize = LittleEndian32(bytes, 14);
    if (headerSize == 12) {  // the old OS/2 header: 16-bit sides, up to 65535 × 65535
        const int width = bytes[18] | bytes[19] << 8, height = bytes[20] | bytes[21] << 8;
        CheckRasterBudget(width, height);
        CheckBmpHoldsItsPixels(bytes, width, height, bytes[24] | bytes[25] << 8, 0);
        return;
    }
    if (headerSize < 40 || bytes.size() < 34) return;
    const int64_t width = LittleEndian32(bytes, 18);
    const int64_t height = LittleEndian32(bytes, 22);
    if (width <= 0 || height == 0) return;
    CheckRasterBudget(width, height < 0 ? -height : height);
    CheckBmpHoldsItsPixels(bytes, width, height < 0 ? -height : height, bytes[28] | bytes[29] << 8,
                           static_cast<uint32_t>(LittleEndian32(bytes, 30)));
}

uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// A PNG's declared size, checked the same way: libpng refuses a side over a million pixels as
// invalid data, which would hide that the picture is simply too large.
void CheckDeclaredPngSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return;
    const int64_t width = BigEndian32(bytes, 16);
    const int64_t height = BigEndian32(bytes, 20);
    if (width > 0 && height > 0) CheckRasterBudget(width, height);
}

}  // namespace

Raster DecodeWithQt(std::span<const uint8_t> bytes, ImageFormat format) {
    if (format == ImageFormat::Bmp) CheckDeclaredBmpSize(bytes);
    if (format == ImageFormat::Png) CheckDeclaredPngSize(bytes);
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format == ImageFormat::Png ? "png" : "bmp");
    reader.setAutoTransform(false);
    // Qt's own allocation limit (in MiB), matched to ours so its readers refuse the same bombs.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(static_cast<int>(MaxRasterPixels * 4 / (1024 * 1024)));
        return true;
    }();
    (void)limitSet;

    const QSize size = reader.size();
    if (size.isValid()) CheckRasterBudget(size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull()) {
        const bool tooLarge = reader.error() == QImageReader::InvalidDataError && size.isValid() &&
                              int64_t{size.width()} * size.height() > MaxRasterPixels;
        throw ImagingError(tooLarge ? Status::OutOfMemory : Status::GenericError);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) throw ImagingError(Status::OutOfMemory);

    Raster raster(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(raster.Row(y), image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
    return raster;
}

}  // namespace velquo
