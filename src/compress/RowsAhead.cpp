#include "compress/RowsAhead.h"

#include <algorithm>
#include <system_error>

#include "imaging/io/Status.h"

namespace velquo {

RowsAhead::RowsAhead(int width, int height, RowSource source)
    : width_(static_cast<size_t>(std::max(width, 0))),
      height_(std::max(height, 0)),
      source_(std::move(source)) {
    const int batchCount = std::min(Batches, (height_ + RowsPerBatch - 1) / RowsPerBatch);
    batches_.resize(static_cast<size_t>(std::max(batchCount, 1)));
    for (Batch& batch : batches_) batch.Pixels.resize(width_ * RowsPerBatch);
    if (batches_.size() < 2) return;  // one batch or less: nothing to overlap
    try {
        producer_ = std::thread([this] { Produce(); });
    } catch (const std::system_error&) {
        // No thread to spare: Next makes the rows itself.
    }
}

RowsAhead::~RowsAhead() {
    if (!producer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    producer_.join();
}

void RowsAhead::Fill(Batch& batch, int rows) {
    batch.Rows = 0;
    batch.Error = nullptr;
    try {
        for (; batch.Rows < rows; ++batch.Rows) source_(batch.Pixels.data() + width_ * batch.Rows);
    } catch (...) {
        batch.Error = std::current_exception();
    }
}

void RowsAhead::Produce() {
    const int batchCount = static_cast<int>(batches_.size());
    for (int n = 0, row = 0; row < height_; ++n, row += RowsPerBatch) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || n - consumed_ < batchCount; });
            if (stopping_) return;
        }
        Batch& batch = batches_[static_cast<size_t>(n % batchCount)];
        Fill(batch, std::min(RowsPerBatch, height_ - row));
        {
            std::lock_guard lock(mutex_);
            ++produced_;
        }
        changed_.notify_all();
        if (batch.Error) return;
    }
}

const uint32_t* RowsAhead::Next() {
    if (batchDone_) {
        // Handed back only now: the row returned last was in it.
        batchDone_ = false;
        heldBatch_ = -1;
        if (producer_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                ++consumed_;
            }
            changed_.notify_all();
        }
    }
    if (rowsTaken_ >= height_) throw ImagingError(Status::InvalidParameter);
    const int n = rowsTaken_ / RowsPerBatch;
    Batch& batch = batches_[static_cast<size_t>(n % static_cast<int>(batches_.size()))];
    if (heldBatch_ != n) {
        if (producer_.joinable()) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return produced_ > n; });
        } else {
            Fill(batch, std::min(RowsPerBatch, height_ - rowsTaken_));
        }
        heldBatch_ = n;
    }
    const int rowInBatch = rowsTaken_ - n * RowsPerBatch;
    if (rowInBatch >= batch.Rows) std::rethrow_exception(batch.Error);
    ++rowsTaken_;
    batchDone_ = rowInBatch + 1 == RowsPerBatch || rowsTaken_ == height_;
    return batch.Pixels.data() + width_ * static_cast<size_t>(rowInBatch);
}

}  // namespace velquo
