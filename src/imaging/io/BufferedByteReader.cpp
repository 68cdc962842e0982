#include "imaging/io/BufferedByteReader.h"

#include <algorithm>
#include <cstring>

namespace velquo {

BufferedByteReader::BufferedByteReader(const ByteSource& source, uint64_t offset)
    : source_(source), size_(source.Size()), offset_(std::min(offset, size_)) {}

bool BufferedByteReader::Fill() {
    if (AtEnd()) return false;
    if (offset_ >= bufferStart_ && offset_ < bufferStart_ + buffer_.size()) return true;
    buffer_.resize(static_cast<size_t>(std::min<uint64_t>(BufferBytes, size_ - offset_)));
    bufferStart_ = offset_;
    buffer_.resize(source_.ReadAt(offset_, buffer_));
    return !buffer_.empty();  // empty when the file ends here after all
}

size_t BufferedByteReader::ReadAcross(std::span<uint8_t> out) {
    size_t copied = 0;
    while (copied < out.size() && Fill()) {
        const size_t at = static_cast<size_t>(offset_ - bufferStart_);
        const size_t count = std::min(out.size() - copied, buffer_.size() - at);
        std::memcpy(out.data() + copied, buffer_.data() + at, count);
        copied += count;
        offset_ += count;
    }
    return copied;
}

void BufferedByteReader::Skip(uint64_t count) {
    offset_ = size_ - offset_ < count ? size_ : offset_ + count;
}

bool BufferedByteReader::SkipTo(uint8_t value, uint64_t limit) {
    while (offset_ < limit && Fill()) {
        const size_t at = static_cast<size_t>(offset_ - bufferStart_);
        const size_t count = static_cast<size_t>(std::min<uint64_t>(buffer_.size() - at, limit - offset_));
        const void* found = std::memchr(buffer_.data() + at, value, count);
        if (found != nullptr) {
            offset_ += static_cast<size_t>(static_cast<const uint8_t*>(found) - (buffer_.data() + at));
            return true;
        }
        offset_ += count;
    }
    return false;
}

}  // namespace velquo
