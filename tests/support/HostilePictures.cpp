#include "support/HostilePictures.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

#include "imaging/formats/JpegWriter.h"
#include "support/TestSupport.h"

namespace velquo::test {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(png, static_cast<uint32_t>(data.size()), 4);
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian(png, Crc32(png, start), 4);
}

}  // namespace

size_t ScanDataOffset(const std::vector<uint8_t>& jpeg) {
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const uint8_t marker = jpeg[at + 1];
        const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (marker == 0xDA) return at + 2 + length;
        at += 2 + length;
    }
    throw std::runtime_error("no SOS in the stream");
}

std::vector<uint8_t> JpegDeclaring(int width, int height) {
    std::vector<uint8_t> jpeg = EncodeJpeg(TestPattern(16, 16), JpegSettings{90, false});
    for (size_t at = 2; at + 9 <= jpeg.size();) {
        const uint8_t marker = jpeg[at + 1];
        const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (marker == 0xC0) {  // FF C0, length, precision, height, width
            jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[at + 6] = static_cast<uint8_t>(height);
            jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[at + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
        at += 2 + length;
    }
    throw std::runtime_error("the encoder wrote no SOF0");
}

namespace {

// A PNG of 8-bit samples whose IHDR claims width × height, with the given image data: by default
// a stored (uncompressed) deflate block of zeros, row filters of "none", black pixels.
std::vector<uint8_t> PngWithData(uint32_t width, uint32_t height, uint8_t colourType, uint8_t interlace,
                                 std::vector<uint8_t> data) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, width, 4);
    PutBigEndian(header, height, 4);
    header.insert(header.end(), {8, colourType, 0, 0, interlace});
    PutPngChunk(png, "IHDR", header);
    if (data.empty()) {
        data = {0x78, 0x01, 0x01, 0x00, 0x01, 0xFF, 0xFE};
        data.resize(data.size() + 256, 0);
    }
    PutPngChunk(png, "IDAT", data);
    PutPngChunk(png, "IEND", {});
    return png;
}

}  // namespace

std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
    return PngWithData(width, height, 2, 0, {});  // RGB, not interlaced
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes, int level) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    out.resize(size);
    return out;
}

std::vector<uint8_t> InterlacedRgbaPngDeclaring(uint32_t width, uint32_t height,
                                                const std::vector<uint8_t>& imageData) {
    return PngWithData(width, height, 6, 1, imageData);  // RGBA, Adam7
}

std::vector<uint8_t> PngChunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    PutPngChunk(chunk, type, data);
    return chunk;
}

std::vector<uint8_t> PngWithBeforePixels(uint32_t width, uint32_t height,
                                         const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, width, 4);
    PutBigEndian(header, height, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutPngChunk(png, "IHDR", header);
    png.insert(png.end(), chunks.begin(), chunks.end());
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        rows.resize(rows.size() + size_t{width} * 3, 0x80);
    }
    PutPngChunk(png, "IDAT", Deflated(rows));
    PutPngChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> ZtxtChunk(size_t inflatedBytes) {
    std::vector<uint8_t> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const std::vector<uint8_t> text = Deflated(std::vector<uint8_t>(inflatedBytes, 0));
    data.insert(data.end(), text.begin(), text.end());
    return PngChunk("zTXt", data);
}

std::vector<uint8_t> IccpChunk(const std::vector<uint8_t>& profile) {
    std::vector<uint8_t> data = {'I', 'C', 'C', 0, 0};
    const std::vector<uint8_t> stream = Deflated(profile, 1);
    data.insert(data.end(), stream.begin(), stream.end());
    return PngChunk("iCCP", data);
}

std::vector<uint8_t> BmpDeclaring(int32_t width, int32_t height) {
    std::vector<uint8_t> bmp = {'B', 'M'};
    const uint64_t rowBytes = (static_cast<uint64_t>(width < 0 ? -int64_t{width} : width) * 3 + 3) / 4 * 4;
    const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(height < 0 ? -int64_t{height} : height);
    PutLittleEndian(bmp, static_cast<uint32_t>(std::min<uint64_t>(54 + pixelBytes, 0xFFFFFFFFu)), 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 54, 4);  // pixels right after the headers
    PutLittleEndian(bmp, 40, 4);  // BITMAPINFOHEADER
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);   // planes
    PutLittleEndian(bmp, 24, 2);  // bits per pixel
    PutLittleEndian(bmp, 0, 4);   // BI_RGB
    PutLittleEndian(bmp, static_cast<uint32_t>(std::min<uint64_t>(pixelBytes, 0xFFFFFFFFu)), 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 0, 4);
    bmp.resize(bmp.size() + 192, 0x80);
    return bmp;
}

std::vector<uint8_t> Os2BmpDeclaring(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bmp = {'B', 'M'};
    PutLittleEndian(bmp, 26 + 192, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 26, 4);
    PutLittleEndian(bmp, 12, 4);  // BITMAPCOREHEADER
    PutLittleEndian(bmp, width, 2);
    PutLittleEndian(bmp, height, 2);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    bmp.resize(bmp.size() + 192, 0x80);
    return bmp;
}

std::vector<uint8_t> ProgressiveScanBomb(uint16_t width, uint16_t height, int scans) {
    std::vector<uint8_t> jpeg = {0xFF, 0xD8};
    const auto segment = [&](uint8_t marker, const std::vector<uint8_t>& body) {
        jpeg.insert(jpeg.end(), {0xFF, marker});
        PutBigEndian(jpeg, body.size() + 2, 2);
        jpeg.insert(jpeg.end(), body.begin(), body.end());
    };
    std::vector<uint8_t> table(65, 1);
    table[0] = 0;
    segment(0xDB, table);  // every quantiser 1
    segment(0xC2, {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                   static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
    // One code each, "0": a DC difference of 0, and an end-of-band run of 2^14 blocks (14 more
    // bits, all 0 here).
    std::vector<uint8_t> dc = {0x00, 1}, ac = {0x10, 1};
    dc.resize(17, 0);
    ac.resize(17, 0);
    dc.push_back(0x00);
    ac.push_back(0xE0);
    segment(0xC4, dc);
    segment(0xC4, ac);
    const size_t blocks = size_t{(width + 7u) / 8u} * ((height + 7u) / 8u);
    segment(0xDA, {1, 1, 0x00, 0, 0, 0});  // DC first scan: one bit per block
    jpeg.resize(jpeg.size() + (blocks + 7) / 8, 0);
    const size_t runBytes = ((blocks + 16383) / 16384 * 15 + 7) / 8;
    for (int scan = 0; scan < scans; ++scan) {
        segment(0xDA, {1, 1, 0x00, 1, 63, 0});
        jpeg.resize(jpeg.size() + runBytes, 0);
    }
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

std::vector<uint8_t> JpegBomb() {
    return JpegDeclaring(65500, 65500);
}
std::vector<uint8_t> PngBomb() {
    return PngDeclaring(100000, 100000);
}
std::vector<uint8_t> BmpBomb() {
    return BmpDeclaring(3000000, 2000000);
}

}  // namespace velquo::test
