// IUiPoster.h: how work done on a network worker thread comes back to the
// user-interface thread: as queued calls (IUiPoster), and, for code that waits
// for its request the way a dialog's button handler does, as a wait that
// keeps running those calls and, in the program, the window events (IUiWaiter).
#pragma once

#include <functional>

namespace quor {

// Runs a function on the user-interface thread, later (a queued call).
class IUiPoster {
public:
    virtual ~IUiPoster() = default;
    virtual void Post(std::function<void()> fn) = 0;
};

class IUiWaiter : public IUiPoster {
public:
    // Runs posted calls (and whatever else the thread must keep doing) until
    // `finished` holds. Called on the user-interface thread; may nest.
    virtual void WaitUntil(const std::function<bool()>& finished) = 0;
};

} // namespace quor
