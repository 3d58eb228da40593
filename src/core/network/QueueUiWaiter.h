// QueueUiWaiter.h: an IUiWaiter for a thread without windows (the command
// line, the core tests): posted calls wait in a queue that WaitUntil runs.
#pragma once

#include "core/network/IUiWaiter.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace quor {

class QueueUiWaiter : public IUiWaiter {
public:
    void Post(std::function<void()> fn) override;
    void WaitUntil(const std::function<bool()>& finished) override;
    // Runs the calls posted so far; returns how many ran.
    int RunPending();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
};

} // namespace quor
