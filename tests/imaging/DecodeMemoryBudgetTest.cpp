#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "imaging/io/DecodeMemoryBudget.h"

namespace velquo {
namespace {

using Ticket = DecodeMemoryBudget::Ticket;

TEST(DecodeMemoryBudget, HoldsWhatTicketsTakeUntilTheyGo) {
    DecodeMemoryBudget budget(100);
    {
        Ticket a(budget, 60);
        Ticket b(budget, 40);
        EXPECT_EQ(budget.InUse(), 100u);
        Ticket moved = std::move(a);
        EXPECT_EQ(budget.InUse(), 100u);
    }
    EXPECT_EQ(budget.InUse(), 0u);
    Ticket alone(budget, 500);  // more than the whole allowance runs when nothing else is held
    EXPECT_EQ(budget.InUse(), 500u);
}

TEST(DecodeMemoryBudget, ADecodeThatWouldGoOverWaitsForARelease) {
    DecodeMemoryBudget budget(100);
    std::optional<Ticket> first(std::in_place, budget, 70);
    std::atomic<bool> secondHolds{false};
    std::thread second([&] {
        Ticket ticket(budget, 50);
        secondHolds = true;
    });
    // The second cannot hold its share while the first does; nothing here depends on how long
    // that lasts, only on the order.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(secondHolds);
    first.reset();
    second.join();
    EXPECT_TRUE(secondHolds);
    EXPECT_EQ(budget.InUse(), 0u);
}

}  // namespace
}  // namespace velquo
