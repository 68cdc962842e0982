#pragma once
// A JPEG decoded row by row, optionally at M/8 of its size through jpeglib's scaled inverse DCT.
// Rows come out as 0xAARRGGBB words, opaque; grey and CMYK/YCCK pictures are turned into RGB.

#include <cstdint>
#include <memory>
#include <span>

#include "imaging/io/DecodeMemoryBudget.h"
#include "imaging/colour/ProfileTransform.h"

namespace velquo {

// The most scans a progressive JPEG may hold. The standard progressive scripts of libjpeg and
// jpegtran write 10 scans for colour, 6 for grey and 18 for CMYK, and optimising encoders stay
// within a few dozen; past 100 the file is no picture an encoder made but one built to cost
// time, since every scan is a further pass over the whole picture's coefficients.
inline constexpr int MaxProgressiveScans = 100;

class JpegRowReader {
public:
    // Reads the header of the stream in bytes, which must outlive the reader. scaleEighths (1..8)
    // asks for the picture at that many eighths of its size; 8 gives the pixels exactly as
    // stored, which is what `djpeg` gives (unless SetScale gives up exact pixels). Throws ImagingError:
    // GenericError for data that is no usable JPEG, OutOfMemory for a declared size beyond the raster budget.
    explicit JpegRowReader(std::span<const uint8_t> bytes);
    ~JpegRowReader();
    JpegRowReader(const JpegRowReader&) = delete;
    JpegRowReader& operator=(const JpegRowReader&) = delete;

    // The size as stored.
    int StoredWidth() const;
    int StoredHeight() const;

    // Chooses the output scale; call before the first row. Without exactPixels the decoder may
    // trade exactness for speed (plain chroma upsampling, the fast inverse DCT): right for a
    // picture that is shrunk afterwards, where the difference averages away.
    void SetScale(int scaleEighths, bool exactPixels);
    int Width() const;  // of the rows that come out
    int Height() const;

    // Renders CMYK and YCCK pictures through their profile's transform (made for CMYK rows, plain
    // or inverted as the picture stores them) instead of the plain conversion; call before the
    // first row. Other pictures ignore it.
    void RenderCmykThrough(std::shared_ptr<const ProfileTransform> transform);

    // The next row, Width() words. Damaged data late in the stream gives what a viewer would
    // show (grey where data is missing); a fatal error throws ImagingError(GenericError), as does
    // a progressive picture of more than MaxProgressiveScans scans, as soon as it gets there.
    void ReadRow(uint32_t* row);

    // Rows read so far.
    int RowsRead() const;

    // Warnings jpeglib has raised so far: data cut short or corrupt, decoded as far as it went.
    // Read it from the thread that reads the rows, or after that thread has ended.
    long Warnings() const;

    struct Session;  // jpeglib's state; defined in the source file

    // The memory jpeglib keeps for the whole picture while decoding it: every coefficient of a
    // progressive picture, nothing much for a sequential one.
    size_t WholePictureBytes() const;

private:
    DecodeMemoryBudget::Ticket ticket_;  // released after the session's memory, declared before it
    std::unique_ptr<Session> session_;
    bool started_ = false;
    void Start();
    [[noreturn]] void ThrowDecodeError() const;
};

// How many eighths of its stored size a JPEG is best decoded at for targetWidth × targetHeight:
// the smallest power-of-two scale that either lands on the target (within the pixel jpeglib's
// rounding up adds) or leaves the area averaging at least minimumFactor of shrinking to do.
// 8 when none does.
int ShrinkOnLoadEighths(int storedWidth, int storedHeight, int targetWidth, int targetHeight,
                        double minimumFactor);

}  // namespace velquo
