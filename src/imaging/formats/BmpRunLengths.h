#pragma once
// The rows of a run-length coded BMP (RLE8, RLE4) as palette indices, decoded as Qt's reader
// decodes them but one stored row at a time: a first pass over the codes notes where each row's
// codes begin (and at which column, after a jump), so that rows can be decoded in any order,
// bottom-up files from their last stored row. Codes whose effect Qt's reader spreads over other
// rows (a run past a row's stored bytes, written on through the rows below it in one buffer) are
// decoded whole instead, into such a buffer, and the rows taken from it. Codes cut short, whose
// pixels Qt's reader takes from whatever its memory held, are refused.

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/io/ByteSource.h"

namespace velquo {

class BmpRunLengths {
public:
    // The codes of a width × height picture of bitsPerPixel (8 or 4) from dataOffset; false when
    // they are refused.
    bool Scan(const ByteSource& source, uint64_t dataOffset, int width, int height, unsigned bitsPerPixel);

    // Stored row storedRow (0 is the bottom one) as palette indices, into indices of at least
    // Width() rounded up to 4 entries; 0 where no code sets a pixel (Qt's reader leaves those
    // undefined).
    void ReadRow(const ByteSource& source, int storedRow, std::span<uint8_t> indices) const;

private:
    static constexpr uint64_t NotReached = UINT64_MAX;
    struct RowStart {
        uint64_t At = NotReached;  // where the row's first code is
        int32_t X = 0;             // the column it starts at
    };

    // Decodes the codes whole into whole_; false when they are cut short.
    bool DecodeWhole(const ByteSource& source, uint64_t dataOffset);

    int width_ = 0, height_ = 0;
    unsigned bitsPerPixel_ = 8;
    std::vector<RowStart> rows_;
    // Of codes that spread over rows: every index, top row first, (width + 3) & ~3 to a row.
    std::vector<uint8_t> whole_;
};

}  // namespace velquo
