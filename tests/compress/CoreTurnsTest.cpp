#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "compress/CoreTurns.h"

namespace velquo {
namespace {

// Each worker of a group waits for its turn, notes that it started, then ends when told to. The
// order of the starts is what the turns decide, whatever order the threads come in.
class TurnTaking {
public:
    TurnTaking(const std::vector<CoreTurns::Need>& needs, int cores, uint64_t memory = 1000)
        : turns_(std::make_shared<CoreTurns>(needs, cores, memory)), release_(needs.size()) {
        for (int i = static_cast<int>(needs.size()) - 1; i >= 0; --i) {  // smallest index comes last
            CoreTurn turn(turns_, i);
            auto release = release_[static_cast<size_t>(i)].get_future().share();
            workers_.emplace_back([this, i, release, turn = std::move(turn)]() mutable {
                turn.Wait();
                {
                    std::lock_guard lock(mutex_);
                    started_.push_back(i);
                }
                release.wait();
                turn.Release();
            });
        }
    }
    ~TurnTaking() {
        for (auto& release : release_) try {
                release.set_value();
            } catch (const std::future_error&) {
            }
        for (auto& worker : workers_) worker.join();
    }

    // Waits until `count` workers have started and gives their indexes in the order they did.
    std::vector<int> StartedOnce(size_t count) {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (started_.size() >= count) return started_;
            }
            std::this_thread::yield();
        }
    }
    // The turns granted so far, whether or not their workers have started yet: what the turns
    // decided, read without waiting for anything to happen or not to.
    std::vector<int> Granted() {
        std::vector<int> now = turns_->TakeNewlyGranted();
        granted_.insert(granted_.end(), now.begin(), now.end());
        return granted_;
    }
    void End(int index) { release_[static_cast<size_t>(index)].set_value(); }

private:
    std::shared_ptr<CoreTurns> turns_;
    std::vector<std::promise<void>> release_;
    std::mutex mutex_;
    std::vector<int> started_;
    std::vector<int> granted_;
    std::vector<std::thread> workers_;
};

TEST(CoreTurns, TheCostliestStartFirstAndNoMoreAtOnceThanCores) {
    TurnTaking group({{10}, {500}, {20}, {300}, {40}}, 2);
    std::vector<int> started = group.StartedOnce(2);
    EXPECT_EQ(std::set<int>(started.begin(), started.end()), (std::set<int>{1, 3}));
    EXPECT_EQ(group.Granted().size(), 2u) << "a third turn granted while two were at work";

    // Each end lets the costliest of those still waiting in.
    group.End(3);
    EXPECT_EQ(group.StartedOnce(3).back(), 4);
    group.End(1);
    EXPECT_EQ(group.StartedOnce(4).back(), 2);
    group.End(4);
    EXPECT_EQ(group.StartedOnce(5).back(), 0);
}

TEST(CoreTurns, EqualCostsGoInGroupOrderAndOneCoreRunsThemOneByOne) {
    TurnTaking group({{7}, {7}, {7}}, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group.StartedOnce(static_cast<size_t>(i) + 1).back(), i);
        group.End(i);
    }
}

TEST(CoreTurns, ATurnGivenUpBeforeItsWorkerCameIsPassedOver) {
    auto turns = std::make_shared<CoreTurns>(std::vector<CoreTurns::Need>{{100}, {50}, {10}}, 1, 0);
    {
        CoreTurn neverStarted(turns, 0);  // its worker could not be created
    }
    CoreTurn second(turns, 1), third(turns, 2);
    second.Wait();  // would block for good if the first turn were still held
    EXPECT_EQ(turns->TakeNewlyGranted(), (std::vector<int>{0, 1})) << "the third granted beside the second";
    auto thirdStarted = std::async(std::launch::async, [&] { third.Wait(); });
    second.Release();
    thirdStarted.get();
    EXPECT_EQ(turns->TakeNewlyGranted(), std::vector<int>{2});
}

TEST(CoreTurns, MoreCoresThanWorkersLetsEveryoneStartAtOnce) {
    TurnTaking group({{1}, {2}, {3}}, 8);
    EXPECT_EQ(group.StartedOnce(3).size(), 3u);
}

TEST(CoreTurns, APictureWhoseMemoryWouldNotFitLetsACheaperOneGoFirst) {
    // Allowance 100: the two costliest need 70 and 60, so the second waits while a cheaper picture
    // that fits beside the first takes the other core.
    TurnTaking group({{900, 70}, {800, 60}, {100, 20}, {50, 0}}, 2, 100);
    std::vector<int> started = group.StartedOnce(2);
    EXPECT_EQ(std::set<int>(started.begin(), started.end()), (std::set<int>{0, 2}));
    group.End(2);
    EXPECT_EQ(group.StartedOnce(3).back(), 3) << "60 still does not fit beside 70";
    group.End(0);
    EXPECT_EQ(group.StartedOnce(4).back(), 1);
}

TEST(CoreTurns, APictureNeedingMoreThanTheWholeAllowanceRunsWhenNothingElseDoes) {
    TurnTaking group({{900, 500}, {10, 10}}, 2, 100);
    EXPECT_EQ(group.StartedOnce(1).front(), 0);
    EXPECT_EQ(group.Granted(), std::vector<int>{0}) << "granted beside the one over the allowance";
    group.End(0);
    EXPECT_EQ(group.StartedOnce(2).back(), 1);
}

}  // namespace
}  // namespace velquo
