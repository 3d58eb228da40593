// TWinThread.h: the worker component. Runs one body at a time on a worker
// thread; the body hands results to the user-interface thread through
// SafeExec, and Terminate runs there when the body ends by itself.
//
// Stop is cooperative: RequestStop raises a flag the body polls (between
// entries, objects, pages...). From that moment nothing the stopped run posts
// reaches the user-interface thread any more, Terminate included, so a window
// that stops its worker and goes away hears nothing further. The destructor
// stops and joins, so no worker outlives its component.
#pragma once

#include "core/base/IUiPoster.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quor {

class TWinThread {
public:
    using ThreadProc = std::function<void(TWinThread& worker)>;

    explicit TWinThread(IUiPoster& poster);
    ~TWinThread();
    TWinThread(const TWinThread&) = delete;
    TWinThread& operator=(const TWinThread&) = delete;

    // Starts `body` on a new worker; `terminate` runs on the user-interface
    // thread after the body returned, unless the run was stopped. False while
    // a run is still going (a stopped run is joined first, which is quick).
    bool Start(ThreadProc body, std::function<void()> terminate = {});
    // Asks the running body to stop; returns at once.
    void RequestStop();
    // Stops and waits for the worker.
    void StopAndJoin();
    // Waits for the worker to end (without asking it to stop).
    void Join();

    // For the body: true once a stop was asked for.
    bool StopRequested() const { return m_stop->load(std::memory_order_relaxed); }
    // The flag itself, for loops that take a plain flag.
    const std::atomic<bool>& StopFlag() const { return *m_stop; }
    // The body has not returned yet.
    bool Running() const { return m_running->load(); }

    // From the body: runs `fn` on the user-interface thread unless this run
    // was stopped (or the component destroyed) by the time it gets there.
    void SafeExec(std::function<void()> fn);

private:
    IUiPoster& m_poster;
    std::thread m_worker;
    // Shared with posted calls, so they can tell whether their run still counts.
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<bool>> m_running;
};

} // namespace quor
