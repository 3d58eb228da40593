// The worker component: results and the end reach the user-interface thread;
// after a stop nothing of the stopped run does, and the component never
// outlives its worker.
#include "../QueuePoster.h"

#include "core/base/TWinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quor::testing {
namespace {

TEST(TWinThread, DeliversResultsThenTheEnd)
{
    QueuePoster ui;
    TWinThread worker(ui);
    std::vector<int> seen;
    bool ended = false;
    ASSERT_TRUE(worker.Start(
        [&seen](TWinThread& w) {
            for (int i = 0; i < 3; ++i)
                w.SafeExec([&seen, i] { seen.push_back(i); });
        },
        [&] { ended = true; }));
    ASSERT_TRUE(ui.PumpUntil([&] { return ended; }));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(worker.Running());
}

TEST(TWinThread, AStoppedRunDeliversNothingMoreAndAStartWaitsForNoOne)
{
    QueuePoster ui;
    TWinThread worker(ui);
    std::atomic<bool> posted{false};
    int delivered = 0;
    bool ended = false;
    ASSERT_TRUE(worker.Start(
        [&](TWinThread& w) {
            w.SafeExec([&] { ++delivered; });
            posted = true;
            while (!w.StopRequested())
                std::this_thread::yield();
            w.SafeExec([&] { ++delivered; });
        },
        [&] { ended = true; }));
    while (!posted)
        std::this_thread::yield();
    EXPECT_FALSE(worker.Start([](TWinThread&) {}));   // one run at a time
    worker.StopAndJoin();
    ui.RunPending();
    EXPECT_EQ(delivered, 0);   // queued before the stop, dropped after it
    EXPECT_FALSE(ended);

    // The next run starts clean.
    ASSERT_TRUE(worker.Start([&](TWinThread& w) { w.SafeExec([&] { ++delivered; }); }, [&] { ended = true; }));
    ASSERT_TRUE(ui.PumpUntil([&] { return ended; }));
    EXPECT_EQ(delivered, 1);
}

TEST(TWinThread, DestroyingStopsAndJoinsAndDropsWhatIsQueued)
{
    QueuePoster ui;
    std::atomic<bool> sawStop{false};
    bool ran = false;
    {
        TWinThread worker(ui);
        worker.Start(
            [&](TWinThread& w) {
                w.SafeExec([&] { ran = true; });
                while (!w.StopRequested())
                    std::this_thread::yield();
                sawStop = true;
            },
            [&] { ran = true; });
    }
    EXPECT_TRUE(sawStop);   // the body ended before the component did
    ui.RunPending();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace quor::testing
