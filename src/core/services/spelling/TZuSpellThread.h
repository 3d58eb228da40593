// TZuSpellThread.h: the background check of one page. A worker thread with an
// engine of its own (borrowed from the checker's SpellEnginePool) asks the
// user-interface thread for a paragraph, checks it, and hands the paragraph's
// findings back, again on the user-interface thread, until no paragraph is
// left or it is told to stop. The worker never touches the page: it sees only
// the text copies it is given. Every call to the user-interface thread is
// synchronised (the worker waits for it) and is skipped when a stop was
// requested before it ran, so after Stop no callback runs any more.
#pragma once

#include "core/base/IUiPoster.h"
#include "core/services/spelling/TZuSpellChecker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quor {

class SpellEnginePool;

class TZuSpellThread {
public:
    // All run on the user-interface thread.
    struct Callbacks {
        // The text of the next paragraph to check; empty ends the run.
        std::function<std::string()> nextParagraph;
        // The findings of the paragraph handed out last, positions from its start.
        std::function<void(const std::vector<SpellFinding>&)> paragraphChecked;
        // The run ended by itself (not called after Stop).
        std::function<void()> finished;
    };
    // Waits that keep the check from crowding the author's typing.
    struct Pacing {
        std::chrono::milliseconds start{300};
        std::chrono::milliseconds perParagraph{100};
    };

    // Starts at once. `poster` must outlive the thread.
    TZuSpellThread(std::shared_ptr<SpellEnginePool> engines, IUiPoster& poster, Callbacks callbacks, Pacing pacing);
    // Stops and joins.
    ~TZuSpellThread();
    TZuSpellThread(const TZuSpellThread&) = delete;
    TZuSpellThread& operator=(const TZuSpellThread&) = delete;

    // From the user-interface thread: no callback runs after this returns; the
    // worker ends after the verification it may be in.
    void Stop();
    bool StopRequested() const;
    // The worker has ended (it can be joined without waiting).
    bool Ended() const { return m_state->ended.load(); }
    void Join();

    // Paragraphs checked so far (read on any thread).
    int Checked() const { return m_state->checked.load(); }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool stop = false;
        std::atomic<bool> ended{false};
        std::atomic<int> checked{0};
    };

    void Run(std::shared_ptr<SpellEnginePool> engines);
    // Runs `fn` on the user-interface thread and waits for it; false when a
    // stop came first (then `fn` never runs).
    bool OnUi(std::function<void()> fn);
    // Waits `d` or until a stop; true when stopped.
    bool Pause(std::chrono::milliseconds d);

    IUiPoster& m_poster;
    Callbacks m_callbacks;
    Pacing m_pacing;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace quor
