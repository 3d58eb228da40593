// NetWorker.h: runs one network operation at a time on a worker thread and
// reports its end on the user-interface thread through an IUiPoster. Shared
// by the FTP connection and the server-extension exchange.
//
// Stop is cooperative: it raises the abort flag of the transfer control,
// which the transfer observes within moments (so connections and files are
// closed properly instead of a thread being killed), and returns at once. The
// stopped operation's end is still reported, marked as no longer current. A
// later Start first waits for the stopped worker.
#pragma once

#include "core/network/IFtpSession.h"
#include "core/network/IUiWaiter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quor {

class NetWorker {
public:
    using Work = std::function<void(FtpTransferControl&)>;
    // `current` is false when Stop (or a later Start) came first.
    using Done = std::function<void(bool current)>;

    explicit NetWorker(IUiPoster& poster);
    ~NetWorker();   // raises the abort flag and waits for the worker
    NetWorker(const NetWorker&) = delete;
    NetWorker& operator=(const NetWorker&) = delete;

    // Starts `work` on a new thread with the abort flag lowered and the byte
    // counts reset; false while another operation runs. `done` runs on the
    // user-interface thread after `work` returns (never after the NetWorker is gone).
    bool Start(Work work, Done done);
    // Raises the abort flag and makes the running operation no longer current.
    void Stop();
    // From Start until its end is reported, or until Stop.
    bool Busy() const { return m_busy.load(); }
    // The transfer control the work receives; it lives as long as the NetWorker.
    FtpTransferControl& Control() { return *m_control; }
    const FtpTransferControl& Control() const { return *m_control; }
    // Waits for a worker that is still running (after Stop it ends within moments).
    void Join();

private:
    IUiPoster& m_poster;
    std::thread m_thread;
    std::shared_ptr<FtpTransferControl> m_control;
    std::atomic<bool> m_busy{false};
    std::atomic<unsigned> m_generation{0};
    std::shared_ptr<bool> m_alive;
};

} // namespace quor
