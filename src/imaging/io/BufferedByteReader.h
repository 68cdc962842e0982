#pragma once
// A ByteSource read forward through a buffer: walks over a file's chunks or segments cost one read
// of the source per buffer's worth of bytes, not one per chunk, however small the chunks.

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "imaging/io/ByteSource.h"

namespace velquo {

class BufferedByteReader {
public:
    // Reads source, which must outlive the reader, from offset on.
    explicit BufferedByteReader(const ByteSource& source, uint64_t offset = 0);

    // Where the next byte comes from.
    uint64_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ >= size_; }

    // Copies the next bytes into out and moves past them; how many there were (fewer only at the
    // end of the source).
    size_t Read(std::span<uint8_t> out) {
        // Most reads are a few bytes the buffer holds already.
        const uint64_t at = offset_ - bufferStart_;
        if (offset_ >= bufferStart_ && at <= buffer_.size() && out.size() <= buffer_.size() - at) {
            std::memcpy(out.data(), buffer_.data() + at, out.size());
            offset_ += out.size();
            return out.size();
        }
        return ReadAcross(out);
    }
    // Moves count bytes on (past the end of the source stays at its end).
    void Skip(uint64_t count);
    // Moves on to the next byte of this value, before limit; false, at limit or the end, when none.
    bool SkipTo(uint8_t value, uint64_t limit);

    // This much is read from the source at a time.
    static constexpr size_t BufferBytes = 64 * 1024;

private:
    // Makes the buffer hold the byte at offset_; false at the end of the source.
    bool Fill();
    size_t ReadAcross(std::span<uint8_t> out);

    const ByteSource& source_;
    uint64_t size_;
    uint64_t offset_;
    std::vector<uint8_t> buffer_;
    uint64_t bufferStart_ = 0;  // the source's offset of buffer_[0]
};

}  // namespace velquo
