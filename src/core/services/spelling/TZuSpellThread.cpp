// TZuSpellThread.cpp: the worker loop and its synchronised calls.
#include "core/services/spelling/TZuSpellThread.h"

#include "core/services/spelling/SpellEnginePool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quor {

TZuSpellThread::TZuSpellThread(std::shared_ptr<SpellEnginePool> engines, IUiPoster& poster, Callbacks callbacks,
                               Pacing pacing)
    : m_poster(poster), m_callbacks(std::move(callbacks)), m_pacing(pacing), m_state(std::make_shared<State>())
{
    // The thread starts only after every member is set, since Run reads m_pacing, m_callbacks and
    // m_state at once.
    m_thread = std::thread([this, engines = std::move(engines)]() mutable { Run(std::move(engines)); });
}

TZuSpellThread::~TZuSpellThread()
{
    // Stop wakes a Pause or an OnUi wait, so the join does not wait out a pause or a UI call that
    // never ran.
    Stop();
    Join();
}

void TZuSpellThread::Stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->cv.notify_all();
}

bool TZuSpellThread::StopRequested() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->stop;
}

void TZuSpellThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool TZuSpellThread::Pause(std::chrono::milliseconds d)
{
    std::unique_lock lock(m_state->mutex);
    // A zero or negative pause does not wait. It only reports whether a stop was asked.
    if (d.count() > 0)
        m_state->cv.wait_for(lock, d, [this] { return m_state->stop; });
    return m_state->stop;
}

bool TZuSpellThread::OnUi(std::function<void()> fn)
{
    struct Call {
        bool done = false;
    };
    auto call = std::make_shared<Call>();
    std::shared_ptr<State> state = m_state;
    {
        std::lock_guard lock(state->mutex);
        // Once stopped, no further call is posted to the UI thread.
        if (state->stop)
            return false;
    }
    m_poster.Post([state, call, fn = std::move(fn)] {
        // Stop is only asked on this thread, so it cannot come while fn runs.
        {
            std::lock_guard lock(state->mutex);
            // A call that reaches the UI thread after Stop does nothing, and its waiter is
            // released by the stop instead.
            if (state->stop)
                return;
        }
        fn();
        {
            std::lock_guard lock(state->mutex);
            call->done = true;
        }
        state->cv.notify_all();
    });
    std::unique_lock lock(state->mutex);
    // The wait ends when fn has run or a stop is asked. The result is true only in the first case.
    state->cv.wait(lock, [&] { return call->done || state->stop; });
    return call->done;
}

void TZuSpellThread::Run(std::shared_ptr<SpellEnginePool> engines)
{
    // Below the user-interface thread: typing goes first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);

    // The engine is borrowed after the first pause: a run stopped just before
    // this one started has given its engine back by then.
    const bool stopped = Pause(m_pacing.start);
    // The lease stays empty when there is no pool or when the run was stopped during its first
    // pause.
    SpellEnginePool::Lease lease = engines && !stopped ? engines->Borrow() : SpellEnginePool::Lease{};
    bool endedByItself = false;
    if (lease) {
        for (;;) {
            if (Pause(m_pacing.perParagraph))
                break;
            std::string text;
            // The next paragraph is fetched on the UI thread. An empty text, or a host without the
            // callback, means there is nothing left.
            if (!OnUi([&] { text = m_callbacks.nextParagraph ? m_callbacks.nextParagraph() : std::string(); }))
                break;
            if (text.empty()) {
                endedByItself = true;
                break;
            }
            std::vector<SpellFinding> findings;
            try {
                // The check runs on this thread with the borrowed engine, outside any UI call.
                findings = lease.engine->CheckParagraph(text);
            } catch (const std::exception&) {
                // A failing engine reports nothing for this paragraph.
            }
            // A stop asked during the check drops that paragraph's findings.
            if (StopRequested())
                break;
            if (!OnUi([&] {
                    if (m_callbacks.paragraphChecked)
                        m_callbacks.paragraphChecked(findings);
                }))
                break;
            // Counts only the paragraphs whose findings were handed to the UI thread.
            m_state->checked.fetch_add(1);
        }
    } else {
        endedByItself = !StopRequested();   // no engine: nothing to check
    }
    if (engines)
        engines->Return(std::move(lease));
    if (endedByItself)
        OnUi([&] {
            if (m_callbacks.finished)
                m_callbacks.finished();
        });
    // ended is set last, after the engine is returned and the final UI call is over.
    m_state->ended.store(true);
}

} // namespace quor
