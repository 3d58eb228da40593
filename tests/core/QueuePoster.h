// QueuePoster.h: the "user-interface thread" of core tests: calls posted by a
// worker wait in a queue until the test runs them.
#pragma once

#include "core/base/IUiPoster.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quor::testing {

class QueuePoster : public IUiPoster {
public:
    void Post(std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(fn));
        m_cv.notify_all();
    }
    // Runs posted calls until `until` holds; false after `limit` without it.
    bool PumpUntil(const std::function<bool()>& until, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!until()) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_mutex);
                if (!m_cv.wait_until(lock, deadline, [&] { return !m_queue.empty(); }))
                    return false;
                fn = std::move(m_queue.front());
                m_queue.pop_front();
            }
            fn();
        }
        return true;
    }
    // Runs whatever is queued now.
    void RunPending()
    {
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard lock(m_mutex);
                if (m_queue.empty())
                    return;
                fn = std::move(m_queue.front());
                m_queue.pop_front();
            }
            fn();
        }
    }
    std::size_t Pending()
    {
        std::lock_guard lock(m_mutex);
        return m_queue.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
};

} // namespace quor::testing
