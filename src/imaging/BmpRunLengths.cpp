#include "imaging/BmpRunLengths.h"

#include <algorithm>

namespace velquo {

namespace {

// A source's bytes read forward from an offset, in blocks that grow from a small one, as a row's
// codes are mostly few.
class ForwardBytes {
public:
    ForwardBytes(const ByteSource& source, uint64_t at) : source_(source), next_(at) {}

    bool Next(uint8_t& byte) {
        if (used_ == buffer_.size()) {
            buffer_.resize(blockBytes_);
            buffer_.resize(source_.ReadAt(next_, buffer_));
            blockBytes_ = std::min(blockBytes_ * 2, MaxBlockBytes);
            next_ += buffer_.size();
            used_ = 0;
            if (buffer_.empty()) return false;
        }
        byte = buffer_[used_++];
        return true;
    }

    // Where the next byte comes from.
    uint64_t At() const { return next_ - (buffer_.size() - used_); }

private:
    static constexpr size_t MaxBlockBytes = 65536;
    const ByteSource& source_;
    size_t blockBytes_ = 256;
    uint64_t next_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

enum class Step { SameRow, OtherRow, End, Refused };

struct Cursor {
    int X = 0, Y = 0;  // Y counts stored rows from the bottom
};

// One code at cursor, as Qt's reader takes it; the pixels it sets go into row (the indices of
// row cursor.Y, (width + 3) & ~3 of them) when given. Qt's reader writes the stored rows bottom
// first into one raster and bounds runs only by the end of that bottom row: there a run stops at
// the picture's edge (an absolute one then reading only the bytes it uses), elsewhere it goes on
// through the row's padding into the row below, which is refused here.
Step DecodeCode(ForwardBytes& in, Cursor& cursor, int width, int height, unsigned bits, uint8_t* row) {
    const int stored = (width + 3) & ~3;
    const auto runFits = [&](int& count) {
        if (cursor.Y == 0) {
            count = std::min(count, width - cursor.X);
            return true;
        }
        return cursor.X + count <= stored;
    };
    uint8_t code = 0;
    if (!in.Next(code)) return Step::End;
    if (code != 0) {  // a run of one index (RLE8) or of two alternating (RLE4)
        int count = code;
        uint8_t value = 0;
        if (!runFits(count) || !in.Next(value)) return Step::Refused;
        if (row)
            for (int i = 0; i < count; ++i)
                row[cursor.X + i] = bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15);
        cursor.X += count;
        return Step::SameRow;
    }
    uint8_t escape = 0;
    if (!in.Next(escape) || escape == 1) return Step::End;  // end of the picture
    if (escape == 0) {                                      // end of the row
        cursor.X = 0;
        return ++cursor.Y >= height ? Step::End : Step::OtherRow;
    }
    if (escape == 2) {  // a jump right and up, kept inside the picture
        uint8_t right = 0, up = 0;
        if (!in.Next(right) || !in.Next(up)) return Step::Refused;
        const int fromRow = cursor.Y;
        cursor.X = std::min(cursor.X + right, width - 1);
        cursor.Y = std::min(cursor.Y + up, height - 1);
        return cursor.Y == fromRow ? Step::SameRow : Step::OtherRow;
    }
    // Absolute: count indices as they are, padded to a 16-bit boundary.
    int count = escape;
    if (!runFits(count)) return Step::Refused;
    const int bytes = bits == 8 ? count : (count + 1) / 2;
    const bool padded = bits == 8 ? count % 2 == 1 : ((count & 3) + 1) & 2;
    for (int i = 0; i < bytes; ++i) {
        uint8_t value = 0;
        if (!in.Next(value)) return Step::Refused;  // Qt's reader fails or reads garbage
        if (!row) continue;
        if (bits == 8) {
            row[cursor.X + i] = value;
        } else {
            row[cursor.X + 2 * i] = value >> 4;
            if (2 * i + 1 < count) row[cursor.X + 2 * i + 1] = value & 15;
        }
    }
    cursor.X += count;
    uint8_t padding = 0;
    if (padded && !in.Next(padding)) return Step::End;
    return Step::SameRow;
}

}  // namespace

bool BmpRunLengths::Scan(const ByteSource& source, uint64_t dataOffset, int width, int height,
                         unsigned bitsPerPixel) {
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    rows_.assign(static_cast<size_t>(height), RowStart{});
    rows_[0] = {dataOffset, 0};
    ForwardBytes in(source, dataOffset);
    Cursor cursor;
    for (;;) {
        switch (DecodeCode(in, cursor, width, height, bitsPerPixel, nullptr)) {
            case Step::SameRow: break;
            case Step::OtherRow: rows_[static_cast<size_t>(cursor.Y)] = {in.At(), cursor.X}; break;
            case Step::End: return true;
            case Step::Refused: return false;
        }
    }
}

void BmpRunLengths::ReadRow(const ByteSource& source, int storedRow, std::span<uint8_t> indices) const {
    std::fill(indices.begin(), indices.end(), uint8_t{0});
    const RowStart& start = rows_[static_cast<size_t>(storedRow)];
    if (start.At == NotReached) return;
    ForwardBytes in(source, start.At);
    Cursor cursor{start.X, storedRow};
    while (DecodeCode(in, cursor, width_, height_, bitsPerPixel_, indices.data()) == Step::SameRow) {
    }
}

}  // namespace velquo
