// QtUiPoster.h: delivers the FTP engine's results on the user-interface
// thread as queued calls on a context object; calls for a context that is
// gone are dropped by Qt.
#pragma once

#include "core/network/FtpEngine.h"

#include <QObject>

namespace quor {

class QtUiPoster : public IUiPoster {
public:
    explicit QtUiPoster(QObject* context) : m_context(context) {}
    void Post(std::function<void()> fn) override
    {
        QMetaObject::invokeMethod(m_context, std::move(fn), Qt::QueuedConnection);
    }

private:
    QObject* m_context;
};

} // namespace quor
