#pragma once
// A HEIF picture (HEIC, AVIF and the other brands libheif reads) taken through libheif: the
// primary image, as the container shows it (its rotation, mirroring and cropping applied), reduced
// to 8 bits a sample. libheif decodes a picture whole, so the rows come from one decode made at the
// first row, within the decoders' memory allowance; the file is read where libheif needs its bytes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/ByteSource.h"
#include "imaging/DecodeMemoryBudget.h"
#include "imaging/HeifContainer.h"
#include "imaging/IccProfileReader.h"

namespace velquo {

class HeifRowReader {
public:
    // Reads the container's boxes from source, which must outlive the reader, with libheif's limits
    // set first. Throws ImagingError: GenericError with libheif's reason for a file it refuses or
    // one whose bytes cannot hold the size it claims (CheckCodedPixels), OutOfMemory for a size
    // beyond the raster budget, Win32Error for a file that cannot be read.
    explicit HeifRowReader(const ByteSource& source);
    // The same for a file in memory, which must outlive the reader.
    explicit HeifRowReader(std::span<const uint8_t> bytes);
    ~HeifRowReader();
    HeifRowReader(const HeifRowReader&) = delete;
    HeifRowReader& operator=(const HeifRowReader&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The next row, Width() 0xAARRGGBB words with straight alpha. The first call decodes the
    // picture; a stream the codec cannot decode throws ImagingError(GenericError) with its reason.
    void ReadRow(uint32_t* row);

    // The memory the decode holds for the whole picture (the codec's planes and the 8-bit copy).
    size_t WholePictureBytes() const;

    // Whether the codec reported damaged data it decoded around (after the first row).
    bool Damaged() const { return damaged_; }

    // The primary image's ICC profile ('prof' or 'rICC'); none for a colour description by numbers
    // alone ('nclx').
    EmbeddedProfile Profile() const;

    // The primary image's EXIF block from its TIFF header on, without the offset that precedes it
    // in the container; empty when it has none or it cannot be read.
    std::vector<uint8_t> Exif() const;

    // Whether the container rotates or mirrors the primary image ('irot', 'imir'), which libheif
    // has then applied to the rows: an EXIF orientation beside it no longer describes them.
    bool ContainerTransforms() const;

    struct Session;  // libheif's objects; defined in the source file

private:
    void Open(const ByteSource& source);
    void Decode();

    std::unique_ptr<ByteSource> ownSource_;  // for a file in memory
    DecodeMemoryBudget::Ticket ticket_;      // released after the session's memory, declared before it
    std::unique_ptr<Session> session_;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    bool damaged_ = false;
    HeifContainerFacts container_;
};

}  // namespace velquo
