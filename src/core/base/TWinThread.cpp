#include "core/base/TWinThread.h"

namespace quor {

TWinThread::TWinThread(IUiPoster& poster)
    : m_poster(poster), m_stop(std::make_shared<std::atomic<bool>>(false)),
      m_running(std::make_shared<std::atomic<bool>>(false))
{
}

TWinThread::~TWinThread() { StopAndJoin(); }

bool TWinThread::Start(ThreadProc body, std::function<void()> terminate)
{
    if (m_running->load())
        return false;
    Join();
    // Each run gets its own flag: calls still queued from a stopped run keep
    // seeing theirs raised.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_running->store(true);
    auto stop = m_stop;
    auto running = m_running;
    m_worker = std::thread([this, body = std::move(body), terminate = std::move(terminate), stop, running] {
        try {
            body(*this);
        } catch (...) {
            // A body that fails ends its run; what it posted before still counts.
        }
        running->store(false);
        if (terminate && !stop->load())
            m_poster.Post([stop, terminate] {
                if (!stop->load())
                    terminate();
            });
    });
    return true;
}

void TWinThread::RequestStop() { m_stop->store(true); }

void TWinThread::StopAndJoin()
{
    RequestStop();
    Join();
}

void TWinThread::Join()
{
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void TWinThread::SafeExec(std::function<void()> fn)
{
    auto stop = m_stop;
    if (stop->load())
        return;
    m_poster.Post([stop, fn = std::move(fn)] {
        if (!stop->load())
            fn();
    });
}

} // namespace quor
