/*
 * Runs each FTP command as a Work on a NetWorker thread and posts its result and the session's
 * trace lines to the user-interface thread. Every posted callback holds only a weak reference to
 * m_alive; the destructor stops and joins the worker, detaches the trace and resets the flag, so
 * callbacks that arrive later find the engine gone and do nothing.
 */
#include "core/network/FtpEngine.h"

namespace quor {

FtpEngine::FtpEngine(std::unique_ptr<IFtpSession> session, IUiPoster& poster)
    : m_session(std::move(session)), m_poster(poster), m_worker(poster), m_alive(std::make_shared<bool>(true))
{
    m_session->SetControl(&m_worker.Control());
    std::weak_ptr<bool> alive = m_alive;
    m_session->SetTrace([this, alive](const std::string& line, int level) {
        // Lines above level 1 are dropped; the latest one is kept under the mutex for LastTrace
        // and also posted to OnTrace.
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
    m_worker.Stop();
    m_worker.Join();
    m_session->SetTrace({});
    m_alive.reset();
}

std::string FtpEngine::LastTrace() const
{
    std::lock_guard lock(m_traceMutex);
    return m_lastTrace;
}

bool FtpEngine::Start(Work work, Done done, bool deliverAfterStop)
{
    if (m_worker.Busy()) {
        m_status = -1;
        m_lastError = "Busy";
        m_lastErrorKind = FtpError::Busy;
        return false;
    }
    // The result is shared by the work and completion lambdas, so it lives as long as whichever of
    // the two runs last.
    auto result = std::make_shared<FtpResult>();
    std::weak_ptr<bool> alive = m_alive;
    const bool started = m_worker.Start(
        [this, work = std::move(work), result](FtpTransferControl& control) { *result = work(*m_session, control); },
        [this, result, done = std::move(done), alive, deliverAfterStop](bool current) {
            if (!alive.lock())
                return;   // the engine is gone
            if (!current) {
                if (deliverAfterStop && done)
                    done(*result);   // stopped: the engine's state is the Stop's
                return;
            }
            // Success gives 200, an Aborted error 0, and any other error -6.
            m_status = result->Ok() ? 200 : (result->error == FtpError::Aborted ? 0 : -6);
            m_lastError = result->message;
            m_lastErrorKind = result->error;
            if (done)
                done(*result);
        });
    if (!started)
        return false;
    m_status = 200;
    m_lastError.clear();
    m_lastErrorKind = FtpError::None;
    return true;
}

void FtpEngine::Stop()
{
    m_worker.Stop();
    m_status = 0;
    m_lastError = "Interrupted by user";
    m_lastErrorKind = FtpError::Aborted;
}

void FtpEngine::Disconnect()
{
    // Stopping and joining before Quit keeps Quit from running on the session while a command
    // still uses it.
    Stop();
    m_worker.Join();
    m_session->Quit();
}

} // namespace quor
