// The memory a text mark takes before it is refused as too large to draw. The heap is measured by
// replacing operator new, in a program of its own so that no other test runs under the meter.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "glyphs/TextPainter.h"
#include "imaging/io/Status.h"
#include "support/TestFonts.h"

namespace {

std::atomic<size_t> liveBytes{0}, peakBytes{0};
constexpr size_t Header = alignof(std::max_align_t);  // keeps each block's size, and its alignment

void* Allocate(size_t size) {
    if (size > SIZE_MAX - Header) throw std::bad_alloc();
    void* block = std::malloc(size + Header);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    const size_t now = liveBytes.fetch_add(size) + size;
    size_t seen = peakBytes.load();
    while (now > seen && !peakBytes.compare_exchange_weak(seen, now)) {
    }
    return static_cast<char*>(block) + Header;
}

void Release(void* memory) noexcept {
    if (memory == nullptr) return;
    char* block = static_cast<char*>(memory) - Header;
    liveBytes.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    Release(memory);
}
void operator delete[](void* memory) noexcept {
    Release(memory);
}
void operator delete(void* memory, size_t) noexcept {
    Release(memory);
}
void operator delete[](void* memory, size_t) noexcept {
    Release(memory);
}

namespace velquo {
namespace {

// The most heap held at once while paint ran, beyond what was held before it.
template <typename Paint>
size_t PeakDuring(Paint paint) {
    const size_t before = liveBytes.load();
    peakBytes.store(before);
    paint();
    return peakBytes.load() - before;
}

constexpr size_t MiB = size_t{1} << 20;

// Texts whose drawing would pass the raster budget (MaxRasterPixels) are refused with
// OutOfMemory before their masks, of gigabytes, are made: a long line at a large size, and a line
// wider than 2^31 pixels, whose width does not fit an int.
TEST(TextMemory, ATextTooLargeToDrawIsRefusedBeforeItsMasksAreMade) {
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    VELQUO_REQUIRE_FONT(latin, LatinFontFile);
    struct Case {
        const char* What;
        std::string Text, Font;
        int Em;
        bool Outline;
    };
    std::string longLine;
    for (int i = 0; i < 100; ++i) longLine += "版权所有";
    const Case cases[] = {
        {"400 characters at 1000 pixels: 0.4 gigapixels", longLine, chinese, 1000, false},
        {"the same outlined", longLine, chinese, 1000, true},
        {"2^31 pixels wide", "A" + std::string(360000, ' ') + "A", latin, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        test::FixedFontCatalog catalog({c.Font});
        TextPainter painter(TextStyle{c.Text, c.Font, 0xFFFFFF, c.Outline}, catalog);
        Status refusal = Status::Ok;
        const size_t peak = PeakDuring([&] {
            try {
                painter.Paint(c.Em, TextAlign::Left);
            } catch (const ImagingError& error) {
                refusal = error.status();
            }
        });
        EXPECT_EQ(refusal, Status::OutOfMemory);
        EXPECT_LT(peak, 64 * MiB) << peak / MiB << " MiB were taken before the refusal";
    }
}

// The meter sees a text that is drawn: its raster at least.
TEST(TextMemory, ATextWithinTheBudgetIsDrawn) {
    VELQUO_REQUIRE_FONT(chinese, ChineseFontFile);
    test::FixedFontCatalog catalog({chinese});
    TextPainter painter(TextStyle{"版权所有", chinese, 0xFFFFFF, true}, catalog);
    Raster drawn;
    const size_t peak = PeakDuring([&] { drawn = painter.Paint(400, TextAlign::Left); });
    ASSERT_GT(drawn.Width, 1000);
    EXPECT_GE(peak, drawn.Pixels.size() * sizeof(uint32_t));
}

}  // namespace
}  // namespace velquo
