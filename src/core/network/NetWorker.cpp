/*
 * Runs each operation on a thread of its own and posts its end back through the poster. A
 * generation counter, raised by every Start, Stop and the destructor, tells the end handler
 * whether its operation is still the current one. A weak pointer to m_alive lets a call still in
 * the queue see that the NetWorker is gone.
 */
#include "core/network/NetWorker.h"

namespace quor {

NetWorker::NetWorker(IUiPoster& poster)
    : m_poster(poster), m_control(std::make_shared<FtpTransferControl>()), m_alive(std::make_shared<bool>(true))
{
}

NetWorker::~NetWorker()
{
    m_control->abort = true;
    ++m_generation;
    Join();
    // Dropping the only strong owner makes the lock in any call still queued fail, so that call
    // returns without touching this object.
    m_alive.reset();
}

void NetWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool NetWorker::Start(Work work, Done done)
{
    if (m_busy.load())
        return false;
    Join();   // a stopped worker ends within moments of its abort flag
    m_control->abort = false;
    m_control->done = 0;
    m_control->total = -1;
    m_busy = true;
    const unsigned generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    m_thread = std::thread([this, work = std::move(work), done = std::move(done), generation, alive,
                            control = m_control] {
        work(*control);
        // Only the end handler runs on the user-interface thread; m_busy is lowered there and only
        // for the current generation.
        m_poster.Post([this, done, generation, alive] {
            if (!alive.lock())
                return;   // the NetWorker is gone
            const bool current = generation == m_generation.load();
            if (current)
                m_busy = false;
            if (done)
                done(current);
        });
    });
    return true;
}

void NetWorker::Stop()
{
    m_control->abort = true;
    ++m_generation;
    m_busy = false;
}

} // namespace quor
