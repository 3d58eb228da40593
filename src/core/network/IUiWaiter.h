// IUiWaiter.h: for code that waits for its request the way a dialog's button
// handler does: a wait that keeps running the queued calls and, in the
// program, the window events.
#pragma once

#include "core/base/IUiPoster.h"

#include <functional>

namespace quor {

class IUiWaiter : public IUiPoster {
public:
    // Runs posted calls (and whatever else the thread must keep doing) until
    // `finished` holds. Called on the user-interface thread; may nest.
    virtual void WaitUntil(const std::function<bool()>& finished) = 0;
};

} // namespace quor
