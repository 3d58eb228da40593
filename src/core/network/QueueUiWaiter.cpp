#include "core/network/QueueUiWaiter.h"

#include <chrono>

namespace quor {

void QueueUiWaiter::Post(std::function<void()> fn)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(fn));
    m_cv.notify_all();
}

// The finished test is checked again at least every 50 ms, so a wait that a
// queued call does not end (a Stop from another thread) still ends.
void QueueUiWaiter::WaitUntil(const std::function<bool()>& finished)
{
    using namespace std::chrono_literals;
    while (!finished()) {
        std::function<void()> fn;
        {
            std::unique_lock lock(m_mutex);
            if (!m_cv.wait_for(lock, 50ms, [&] { return !m_queue.empty(); }))
                continue;
            fn = std::move(m_queue.front());
            m_queue.pop_front();
        }
        fn();
    }
}

int QueueUiWaiter::RunPending()
{
    int ran = 0;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return ran;
            fn = std::move(m_queue.front());
            m_queue.pop_front();
        }
        fn();
        ++ran;
    }
}

} // namespace quor
