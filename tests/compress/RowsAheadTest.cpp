#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "compress/RowsAhead.h"

namespace velquo {
namespace {

// Row y holds y * 1000 + x.
RowsAhead::RowSource Counting(int width, std::atomic<int>& made, int failAt = -1) {
    return [width, &made, failAt](uint32_t* row) {
        const int y = made.load();
        if (y == failAt) throw std::runtime_error("bad row " + std::to_string(y));
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint32_t>(y * 1000 + x);
        ++made;
    };
}

TEST(RowsAhead, GivesEveryRowInOrderWhateverTheHeight) {
    constexpr int width = 7;
    for (int height : {1, 15, 16, 17, 63, 64, 65, 200}) {
        std::atomic<int> made = 0;
        RowsAhead rows(width, height, Counting(width, made));
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = rows.Next();
            // The row stays whole while the producer runs on ahead.
            std::this_thread::yield();
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(row[x], static_cast<uint32_t>(y * 1000 + x)) << "height " << height << " row " << y;
        }
        EXPECT_EQ(made.load(), height);
    }
}

TEST(RowsAhead, ThrowsTheSourcesErrorAtTheRowThatFailed) {
    for (int failAt : {0, 5, 16, 40}) {
        std::atomic<int> made = 0;
        RowsAhead rows(3, 100, Counting(3, made, failAt));
        for (int y = 0; y < failAt; ++y) ASSERT_EQ(rows.Next()[0], static_cast<uint32_t>(y * 1000));
        try {
            rows.Next();
            FAIL() << "no error at row " << failAt;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "bad row " + std::to_string(failAt));
        }
        EXPECT_THROW(rows.Next(), std::runtime_error) << "the error stays";
    }
}

TEST(RowsAhead, StopsItsProducerWhenLeftEarlyAndRefusesRowsPastTheEnd) {
    std::atomic<int> made = 0;
    {
        RowsAhead rows(5, 100000, Counting(5, made));
        rows.Next();
    }  // must not decode the whole picture, nor hang
    EXPECT_LE(made.load(), RowsAhead::RowsPerBatch * (RowsAhead::Batches + 1));

    made = 0;
    RowsAhead two(5, 2, Counting(5, made));
    two.Next();
    two.Next();
    EXPECT_THROW(two.Next(), std::exception);
}

}  // namespace
}  // namespace velquo
