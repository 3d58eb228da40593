// QtUiPoster.h: delivers a worker's results (the FTP engine's, find file's,
// the usage report's) on the user-interface thread as queued calls on a
// context object; calls for a context that is gone are dropped by Qt.
#pragma once

#include "core/base/IUiPoster.h"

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
