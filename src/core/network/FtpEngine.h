// FtpEngine.h: one FTP connection whose commands run on a worker thread while
// the user-interface thread stays responsive. One worker per command; its
// result comes back on the user-interface thread through an IUiPoster.
//
// Stop is cooperative: it raises the abort flag that the session's transfer
// observes (so the connection and the worker end cleanly instead of being
// killed), returns at once with status 0 and leaves the engine idle; the
// stopped command's result is dropped. A later command first waits for the
// stopped worker, which ends within moments of the flag.
//
// Status numbers as the dialogs read them: -1 before the first command and
// when refused as busy, 200 while running and after success, -6 after a
// failure, 0 after Stop.
#pragma once

#include "core/base/IUiPoster.h"
#include "core/network/IFtpSession.h"
#include "core/network/IUiWaiter.h"
#include "core/network/NetWorker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace quor {

class FtpEngine {
public:
    using Work = std::function<FtpResult(IFtpSession&, FtpTransferControl&)>;
    using Done = std::function<void(const FtpResult&)>;

    FtpEngine(std::unique_ptr<IFtpSession> session, IUiPoster& poster);
    ~FtpEngine();   // stops a running command and waits for its worker
    FtpEngine(const FtpEngine&) = delete;
    FtpEngine& operator=(const FtpEngine&) = delete;

    // Starts `work` on a new worker. False, with status -1 and the error
    // "Busy", while another command runs. `done` runs on the user-interface
    // thread when the work ends; after Stop only when `deliverAfterStop` (for
    // work whose partial outcome matters, such as a publish), and then
    // without touching the engine's status.
    bool Start(Work work, Done done, bool deliverAfterStop = false);
    void Stop();

    bool Busy() const { return m_worker.Busy(); }
    int Status() const { return m_status.load(); }
    const std::string& LastError() const { return m_lastError; }
    FtpError LastErrorKind() const { return m_lastErrorKind; }
    // Byte counts of the running transfer (total -1 when not announced).
    std::int64_t BytesDone() const { return m_worker.Control().done.load(); }
    std::int64_t BytesTotal() const { return m_worker.Control().total.load(); }
    // The last trace line of the session (levels 0 and 1), safe to read any time.
    std::string LastTrace() const;
    std::function<void(const std::string&)> OnTrace;   // on the user-interface thread

    // The session, for the user-interface thread while the engine is idle
    // (e.g. to read Connected() or Encrypted()).
    IFtpSession& Session() { return *m_session; }

    // Closes the connection; waits for a stopped worker first.
    void Disconnect();

private:
    std::unique_ptr<IFtpSession> m_session;
    IUiPoster& m_poster;
    NetWorker m_worker;
    std::atomic<int> m_status{-1};
    std::string m_lastError;
    FtpError m_lastErrorKind = FtpError::None;
    mutable std::mutex m_traceMutex;
    std::string m_lastTrace;
    std::shared_ptr<bool> m_alive;
};

} // namespace quor
