#include "core/network/FtpEngine.h"

namespace quor {

FtpEngine::FtpEngine(std::unique_ptr<IFtpSession> session, IUiPoster& poster)
    : m_session(std::move(session)), m_poster(poster), m_control(std::make_shared<FtpTransferControl>()),
      m_alive(std::make_shared<bool>(true))
{
    m_session->SetControl(m_control.get());
    std::weak_ptr<bool> alive = m_alive;
    m_session->SetTrace([this, alive](const std::string& line, int level) {
        if (level > 1)
            return;
        {
            std::lock_guard lock(m_traceMutex);
            m_lastTrace = line;
        }
        m_poster.Post([this, alive, line] {
            if (alive.lock() && OnTrace)
                OnTrace(line);
        });
    });
}

FtpEngine::~FtpEngine()
{
    m_control->abort = true;
    JoinWorker();
    m_session->SetTrace({});
    m_alive.reset();
}

void FtpEngine::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

std::string FtpEngine::LastTrace() const
{
    std::lock_guard lock(m_traceMutex);
    return m_lastTrace;
}

bool FtpEngine::Start(Work work, Done done, bool deliverAfterStop)
{
    if (m_busy.load()) {
        m_status = -1;
        m_lastError = "Busy";
        m_lastErrorKind = FtpError::Busy;
        return false;
    }
    JoinWorker();   // a stopped worker ends within moments of its abort flag
    m_control->abort = false;
    m_control->done = 0;
    m_control->total = -1;
    m_status = 200;
    m_lastError.clear();
    m_lastErrorKind = FtpError::None;
    m_busy = true;
    const unsigned generation = ++m_generation;
    std::weak_ptr<bool> alive = m_alive;
    m_worker = std::thread([this, work = std::move(work), done = std::move(done), generation, alive,
                            deliverAfterStop] {
        FtpResult result = work(*m_session, *m_control);
        m_poster.Post([this, result = std::move(result), done, generation, alive, deliverAfterStop] {
            if (!alive.lock())
                return;   // the engine is gone
            if (generation != m_generation.load()) {
                if (deliverAfterStop && done)
                    done(result);   // stopped: the engine's state is the Stop's
                return;
            }
            m_status = result.Ok() ? 200 : (result.error == FtpError::Aborted ? 0 : -6);
            m_lastError = result.message;
            m_lastErrorKind = result.error;
            m_busy = false;
            if (done)
                done(result);
        });
    });
    return true;
}

void FtpEngine::Stop()
{
    m_control->abort = true;
    ++m_generation;
    m_busy = false;
    m_status = 0;
    m_lastError = "Interrupted by user";
    m_lastErrorKind = FtpError::Aborted;
}

void FtpEngine::Disconnect()
{
    Stop();
    JoinWorker();
    m_session->Quit();
}

} // namespace quor
