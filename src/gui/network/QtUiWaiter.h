// QtUiWaiter.h: the IUiWaiter of the program: posted calls are queued calls
// on a context object of its own (so they still arrive when the window that
// started a request is gone), and a wait keeps the event loop running, the
// way a dialog's button handler waits for its request.
#pragma once

#include "core/network/IUiWaiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <memory>

namespace quor {

class QtUiWaiter : public IUiWaiter {
public:
    QtUiWaiter() : m_context(std::make_unique<QObject>()) {}
    void Post(std::function<void()> fn) override
    {
        QMetaObject::invokeMethod(m_context.get(), std::move(fn), Qt::QueuedConnection);
    }
    // A timer wakes the loop at least every 50 ms, so a condition that no
    // event changes (a Stop from another thread) is still seen.
    void WaitUntil(const std::function<bool()>& finished) override
    {
        QTimer tick;
        tick.start(50);
        while (!finished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    std::unique_ptr<QObject> m_context;
};

} // namespace quor
