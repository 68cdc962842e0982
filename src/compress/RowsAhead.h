#pragma once
// Rows made on a thread of their own, a few batches ahead of the thread that takes them.
//
// Decoding is most of a picture's work and the averaging and encoding the rest; run side by side,
// a picture that has the machine to itself (the last one of a group, say) keeps two cores busy.
// Rows travel in batches so that the two threads meet once per batch, not once per row.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velquo {

class RowsAhead {
public:
    // Writes the next row, width words, to its argument. Called on the producing thread only, and
    // exactly `height` times unless it throws.
    using RowSource = std::function<void(uint32_t* row)>;

    // Starts producing at once. Where no thread can be started, rows are made on demand instead.
    RowsAhead(int width, int height, RowSource source);
    // Stops the producer, if still at work, after the batch it is filling.
    ~RowsAhead();
    RowsAhead(const RowsAhead&) = delete;
    RowsAhead& operator=(const RowsAhead&) = delete;

    // The next row, valid until the next call. Rethrows what the source threw, at the row where
    // it threw.
    const uint32_t* Next();

    static constexpr int RowsPerBatch = 16;
    static constexpr int Batches = 4;

private:
    struct Batch {
        std::vector<uint32_t> Pixels;
        int Rows = 0;              // rows filled
        std::exception_ptr Error;  // what ended the rows, after the last filled one
    };

    void Produce();
    void Fill(Batch& batch, int rows);

    const size_t width_;
    const int height_;
    RowSource source_;
    std::vector<Batch> batches_;

    std::mutex mutex_;
    std::condition_variable changed_;
    int produced_ = 0;  // batches filled; batch n lives in batches_[n % Batches]
    int consumed_ = 0;  // batches handed back
    bool stopping_ = false;

    // The consumer's place, touched by its thread only.
    int rowsTaken_ = 0;
    int heldBatch_ = -1;      // the batch rows are being taken from
    bool batchDone_ = false;  // its last row has been taken: hand it back on the next call

    std::thread producer_;
};

}  // namespace velquo
