// FtpEngineTest.cpp: commands on worker threads, results delivered on the
// caller's thread, Busy, and a Stop that returns at once and leaves the
// engine ready for the next command.
#include "FakeFtpSession.h"

#include "core/network/FtpEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quor::testing {
namespace {

using namespace std::chrono_literals;

// The "user-interface thread" of the tests: posted calls wait in a queue
// until the test runs them.
class QueuePoster : public IUiPoster {
public:
    // Called from the engine's worker threads; the notification wakes a PumpUntil that is waiting.
    void Post(std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(fn));
        m_cv.notify_all();
    }
    // Runs posted calls until `until` holds or two seconds pass.
    bool PumpUntil(const std::function<bool()>& until)
    {
        // One deadline covers the whole pump, not each posted call.
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!until()) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_mutex);
                // The predicate form returns false only when the deadline passes with the queue
                // still empty. The test then fails instead of hanging.
                if (!m_cv.wait_until(lock, deadline, [&] { return !m_queue.empty(); }))
                    return false;
                // The call is taken under the lock but run after the lock is released, so a posted
                // call can Post again without deadlock.
                fn = std::move(m_queue.front());
                m_queue.pop_front();
            }
            fn();
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
};

class FtpEngineTest : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into the engine. It stays valid as long as
    // the engine lives.
    FtpEngineTest()
    {
        auto s = std::make_unique<FakeFtpSession>();
        session = s.get();
        engine = std::make_unique<FtpEngine>(std::move(s), poster);
    }
    // The engine is declared after the poster, so it is destroyed before the poster it was given.
    QueuePoster poster;
    FakeFtpSession* session = nullptr;
    std::unique_ptr<FtpEngine> engine;
};

TEST_F(FtpEngineTest, ResultArrivesThroughThePosterWithItsStatus)
{
    // -1 before any command has run.
    EXPECT_EQ(engine->Status(), -1);
    std::thread::id caller = std::this_thread::get_id(), worker, delivered;
    std::optional<FtpResult> result;
    ASSERT_TRUE(engine->Start(
        [&](IFtpSession& s, FtpTransferControl&) {
            worker = std::this_thread::get_id();
            return s.Mkd("/site/images");
        },
        [&](const FtpResult& r) {
            delivered = std::this_thread::get_id();
            result = r;
        }));
    // The engine reports Busy right after Start, before the test has delivered anything.
    EXPECT_TRUE(engine->Busy());
    // The result reaches the callback only when the test pumps the queue, so delivery happens on
    // the test's own thread.
    ASSERT_TRUE(poster.PumpUntil([&] { return result.has_value(); }));
    EXPECT_NE(worker, caller);
    EXPECT_EQ(delivered, caller);
    EXPECT_FALSE(engine->Busy());
    // A successful MKD leaves status 200.
    EXPECT_EQ(engine->Status(), 200);
    EXPECT_EQ(session->ops, std::vector<std::string>{"MKD /site/images"});

    // This scripted failure is consumed by the next MKD of "/x".
    session->FailOn("MKD /x", FtpResult::Fail(FtpError::Refused, "550 Permission denied", 550));
    result.reset();
    ASSERT_TRUE(engine->Start([](IFtpSession& s, FtpTransferControl&) { return s.Mkd("/x"); },
                              [&](const FtpResult& r) { result = r; }));
    ASSERT_TRUE(poster.PumpUntil([&] { return result.has_value(); }));
    // A Refused failure shows as status -6, with the server's reply as LastError.
    EXPECT_EQ(engine->Status(), -6);
    EXPECT_EQ(engine->LastError(), "550 Permission denied");
}

TEST_F(FtpEngineTest, SecondCommandWhileOneRunsIsRefusedAsBusy)
{
    std::atomic<bool> release{false};
    bool firstDone = false;
    ASSERT_TRUE(engine->Start(
        [&](IFtpSession& s, FtpTransferControl&) {
            // The first worker spins here, so it is still running when the second Start arrives.
            while (!release)
                std::this_thread::sleep_for(1ms);
            return s.Mkd("/first");
        },
        [&](const FtpResult& r) { firstDone = r.Ok(); }));
    bool secondRan = false;
    // The refused Start returns false at once, its work never runs, and the empty delivery
    // callback is never needed.
    EXPECT_FALSE(engine->Start([&](IFtpSession&, FtpTransferControl&) {
        secondRan = true;
        return FtpResult::Success();
    }, {}));
    EXPECT_EQ(engine->Status(), -1);
    EXPECT_EQ(engine->LastError(), "Busy");
    release = true;
    // After the first command completes, its 200 replaces the -1 left by the refusal.
    ASSERT_TRUE(poster.PumpUntil([&] { return firstDone; }));
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(engine->Status(), 200);
}

// A transfer that only ends when told to: Stop must not wait for it, and the
// next command runs once the stopped worker has noticed.
TEST_F(FtpEngineTest, StopReturnsAtOnceAndTheNextCommandRuns)
{
    // Set once the worker is inside its loop, so Stop is known to hit a running transfer.
    std::atomic<bool> inTransfer{false};
    bool stoppedDelivered = false;
    ASSERT_TRUE(engine->Start(
        [&](IFtpSession&, FtpTransferControl& control) {
            inTransfer = true;
            while (!control.abort)
                std::this_thread::sleep_for(1ms);
            return FtpResult::Fail(FtpError::Aborted, "Interrupted by user");
        },
        [&](const FtpResult&) { stoppedDelivered = true; }));
    while (!inTransfer)
        std::this_thread::sleep_for(1ms);
    const auto before = std::chrono::steady_clock::now();
    engine->Stop();
    // Stop must return within 50 ms even though the worker keeps running until it notices the
    // abort flag.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms);
    // Right after Stop the status is 0 and the engine is free again.
    EXPECT_EQ(engine->Status(), 0);
    EXPECT_FALSE(engine->Busy());

    std::optional<FtpResult> next;
    // Start is accepted even though the stopped worker may still be finishing.
    ASSERT_TRUE(engine->Start([](IFtpSession& s, FtpTransferControl&) { return s.Mkd("/after"); },
                              [&](const FtpResult& r) { next = r; }));
    ASSERT_TRUE(poster.PumpUntil([&] { return next.has_value(); }));
    EXPECT_TRUE(next->Ok());
    EXPECT_FALSE(stoppedDelivered) << "a stopped command reports nothing";
    EXPECT_EQ(engine->Status(), 200);
}

// A publish keeps its partial outcome: its result still arrives after Stop,
// without changing the Stop's status.
TEST_F(FtpEngineTest, WorkThatAsksForItGetsItsResultAfterStop)
{
    std::atomic<bool> inTransfer{false};
    std::optional<FtpResult> result;
    // The trailing true asks for the result to be delivered even when the command is stopped.
    ASSERT_TRUE(engine->Start(
        [&](IFtpSession&, FtpTransferControl& control) {
            inTransfer = true;
            while (!control.abort)
                std::this_thread::sleep_for(1ms);
            return FtpResult::Fail(FtpError::Aborted, "Interrupted by user");
        },
        [&](const FtpResult& r) { result = r; }, true));
    while (!inTransfer)
        std::this_thread::sleep_for(1ms);
    engine->Stop();
    ASSERT_TRUE(poster.PumpUntil([&] { return result.has_value(); }));
    // The delivered result keeps its Aborted error, while the engine's status stays at the 0 that
    // Stop set.
    EXPECT_EQ(result->error, FtpError::Aborted);
    EXPECT_EQ(engine->Status(), 0);
    EXPECT_FALSE(engine->Busy());
}

} // namespace
} // namespace quor::testing
