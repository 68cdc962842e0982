#pragma once
// A HEIF picture (HEIC, AVIF and the other brands libheif reads) taken through libheif: the
// primary image, as the container shows it (its rotation, mirroring and cropping applied in the
// order the container lists them), reduced to 8 bits a sample; an HDR picture (a PQ or HLG
// transfer in its 'nclx' colour) rendered into sRGB by HdrToneMap. libheif decodes a picture
// whole, so the rows come from one decode made at the first row, within the decoders' memory
// allowance; the file is read where libheif needs its bytes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/io/ByteSource.h"
#include "imaging/io/DecodeMemoryBudget.h"
#include "imaging/formats/HeifContainer.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/colour/NclxColour.h"
#include "imaging/Raster.h"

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

    // Whether the primary image has an alpha plane.
    bool HasAlpha() const;

    // Whether the codec reported damaged data it decoded around (after the first row).
    bool Damaged() const { return damaged_; }

    // The primary image's ICC profile ('prof' or 'rICC'), or the one equivalent to its 'nclx' colour
    // where that states primaries other than sRGB's with an SDR transfer (NclxColour.h); none for
    // sRGB and for an HDR picture, whose rows come out in sRGB.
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
    void ConvertRow(const uint8_t* in, uint32_t* row);
    bool AppliesOwnTransforms() const { return container_.PrimaryMirrored(); }
    bool ToneMaps() const { return HandlingOf(nclx_) == NclxHandling::ToneMapped; }

    std::unique_ptr<ByteSource> ownSource_;  // for a file in memory
    DecodeMemoryBudget::Ticket ticket_;      // released after the session's memory, declared before it
    std::unique_ptr<Session> session_;
    int width_ = 0;  // as shown: the container's transforms applied to the stored size
    int height_ = 0;
    int64_t storedWidth_ = 0;  // as coded ('ispe')
    int64_t storedHeight_ = 0;
    int rowsRead_ = 0;
    bool damaged_ = false;
    HeifContainerFacts container_;
    NclxColour nclx_;
    Raster shown_;  // the whole picture, when the transforms are applied here
};

}  // namespace velquo
