#include "imaging/formats/BmpRunLengths.h"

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

enum class Step { SameRow, OtherRow, End, Spread, Refused };

struct Cursor {
    int X = 0, Y = 0;  // Y counts stored rows from the bottom
};

// One code at cursor, as Qt's reader takes it; the pixels it sets go into row (the indices of
// row cursor.Y, (width + 3) & ~3 of them) when given. Qt's reader writes the stored rows bottom
// first into one raster and bounds runs only by the end of that bottom row: there a run stops at
// the picture's edge (an absolute one then reading only the bytes it uses), elsewhere it goes on
// through the row's padding into the row below: Spread, for DecodeWhole.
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
        if (!runFits(count)) return Step::Spread;
        if (!in.Next(value)) return Step::Refused;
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
        // Cut short, it is the last code: where it would lead no pixel is set.
        if (!in.Next(right) || !in.Next(up)) return Step::End;
        const int fromRow = cursor.Y;
        cursor.X = std::min(cursor.X + right, width - 1);
        cursor.Y = std::min(cursor.Y + up, height - 1);
        return cursor.Y == fromRow ? Step::SameRow : Step::OtherRow;
    }
    // Absolute: count indices as they are, padded to a 16-bit boundary.
    int count = escape;
    if (!runFits(count)) return Step::Spread;
    const int bytes = bits == 8 ? count : (count + 1) / 2;
    const bool padded = bits == 8 ? count % 2 == 1 : ((count & 3) + 1) & 2;
    // Cut short, RLE8 indices fail Qt's reader. RLE4 pairs repeat the last byte it read (at first
    // the count), as its reads that fail leave their target as it was; a last single index it
    // reads into a fresh variable, whose value is then left to chance: refused.
    uint8_t value = static_cast<uint8_t>(count);
    bool cut = false;
    for (int i = 0; i < bytes; ++i) {
        if (!in.Next(value)) {
            if (bits == 8 || (count % 2 == 1 && i == bytes - 1)) return Step::Refused;
            cut = true;
        }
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
    if (cut || (padded && !in.Next(padding))) return Step::End;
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
            case Step::Spread: return DecodeWhole(source, dataOffset);
            case Step::Refused: return false;
        }
    }
}

// Qt's reader's own walk over the codes: one cursor p into a buffer of the stored rows, bottom row
// last, each row stride indices; every run ends at the latest at the end of the bottom row's
// pixels (end), the one bound Qt's reader sets.
bool BmpRunLengths::DecodeWhole(const ByteSource& source, uint64_t dataOffset) {
    const int64_t width = width_, height = height_, stride = (width + 3) & ~int64_t{3};
    whole_.assign(static_cast<size_t>(stride * height), 0);
    uint8_t* const data = whole_.data();
    const int64_t end = (height - 1) * stride + width;
    ForwardBytes in(source, dataOffset);
    int64_t x = 0, y = 0, p = (height - 1) * stride;
    const bool eight = bitsPerPixel_ == 8;
    // The i-th index of a run or an absolute stretch from its byte: RLE4 bytes hold two.
    const auto indexOf = [eight](uint8_t byte, int i) -> uint8_t {
        return eight ? byte : i % 2 == 0 ? byte >> 4 : byte & 15;
    };
    while (y < height) {
        uint8_t code = 0;
        if (!in.Next(code)) break;
        if (code != 0) {  // a run
            const int count = static_cast<int>(std::min<int64_t>(code, end - p));
            uint8_t value = 0;
            if (!in.Next(value)) return false;
            for (int i = 0; i < count; ++i) data[p++] = indexOf(value, i);
            x += count;
            continue;
        }
        uint8_t escape = 0;
        if (!in.Next(escape) || escape == 1) break;  // end of the picture
        if (escape == 0) {                           // end of the row
            x = 0;
            p = (height - ++y - 1) * stride;
        } else if (escape == 2) {  // a jump right and up, kept inside the picture
            uint8_t right = 0, up = 0;
            if (!in.Next(right) || !in.Next(up)) break;  // the last code: no pixel follows
            x = std::min<int64_t>(x + right, width - 1);
            y = std::min<int64_t>(y + up, height - 1);
            p = (height - y - 1) * stride + x;
        } else {  // absolute
            const int count = static_cast<int>(std::min<int64_t>(escape, end - p));
            // Cut short as DecodeCode takes it: RLE4 pairs repeat the last byte read.
            uint8_t value = static_cast<uint8_t>(count);
            for (int i = 0; i < count; ++i) {
                if ((eight || i % 2 == 0) && !in.Next(value) && (eight || (count % 2 == 1 && i == count - 1)))
                    return false;
                data[p++] = indexOf(value, i);
            }
            // Padded to 16 bits as Qt's reader counts, by the indices it took.
            const bool padded = eight ? count % 2 == 1 : ((count & 3) + 1) & 2;
            uint8_t padding = 0;
            if (padded) in.Next(padding);
            x += count;
        }
    }
    return true;
}

void BmpRunLengths::ReadRow(const ByteSource& source, int storedRow, std::span<uint8_t> indices) const {
    if (!whole_.empty()) {
        const size_t stride = (static_cast<size_t>(width_) + 3) & ~size_t{3};
        const auto row =
            whole_.begin() + static_cast<ptrdiff_t>(stride * static_cast<size_t>(height_ - 1 - storedRow));
        std::copy(row, row + static_cast<ptrdiff_t>(stride), indices.begin());
        return;
    }
    std::fill(indices.begin(), indices.end(), uint8_t{0});
    const RowStart& start = rows_[static_cast<size_t>(storedRow)];
    if (start.At == NotReached) return;
    ForwardBytes in(source, start.At);
    Cursor cursor{start.X, storedRow};
    while (DecodeCode(in, cursor, width_, height_, bitsPerPixel_, indices.data()) == Step::SameRow) {
    }
}

}  // namespace velquo
