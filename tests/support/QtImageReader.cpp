#include "support/QtImageReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <string>

#include "imaging/formats/BmpRowReader.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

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

Raster DecodeWithQt(std::span<const uint8_t> bytes, ImageFormat format, DecodeNotes* notes) {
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
    // Whatever its header says, no BMP holds more than 255 pixels per byte (a run-length code's
    // longest run); one that claims more would cost what its header declares, not what it holds.
    if (format == ImageFormat::Bmp && size.isValid()) {
        const int64_t pixels = int64_t{size.width()} * size.height();
        if (pixels > SmallBmpPixels && pixels / 255 > static_cast<int64_t>(bytes.size()))
            throw ImagingError(Status::GenericError, "truncated BMP: " + std::to_string(bytes.size()) +
                                                         " bytes cannot hold " + std::to_string(pixels) +
                                                         " pixels");
    }
    QImage image = reader.read();
    if (image.isNull()) {
        const bool tooLarge = reader.error() == QImageReader::InvalidDataError && size.isValid() &&
                              int64_t{size.width()} * size.height() > MaxRasterPixels;
        throw ImagingError(tooLarge ? Status::OutOfMemory : Status::GenericError);
    }
    // A reader that gave a picture but still reports an error stopped short of the stored data.
    if (notes && reader.error() != QImageReader::UnknownError) notes->Damaged = true;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) throw ImagingError(Status::OutOfMemory);

    Raster raster(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(raster.Row(y), image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
    return raster;
}

}  // namespace velquo
