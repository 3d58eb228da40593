// IUiPoster.h: how a worker thread hands work back to the user-interface
// thread: Post queues a function that runs there later. The windows post
// through their event loop (QtUiPoster); tests run the queue by hand.
#pragma once

#include <functional>

namespace quor {

class IUiPoster {
public:
    virtual ~IUiPoster() = default;
    // Safe to call from any thread; `fn` runs on the user-interface thread.
    virtual void Post(std::function<void()> fn) = 0;
};

} // namespace quor
