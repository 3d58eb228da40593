// TZuSearchThread.h: the usage report of the delete dialog, on a worker
// thread: for each object in order its UsageLines, handed to the
// user-interface thread one object at a time. The document is prepared
// (PrepareUsageReport) on the caller's thread before the worker starts, so the
// worker only reads; the owner must not change the document until the
// report ended or was stopped and joined (StopAndJoin).
#pragma once

#include "core/base/TWinThread.h"
#include "core/model/ObjectRef.h"

#include <functional>
#include <string>
#include <vector>

namespace quor {

class TUVAset;

class TZuSearchThread {
public:
    TZuSearchThread(TUVAset& doc, std::vector<ObjectRef> refs, IUiPoster& poster);
    ~TZuSearchThread();   // stops and joins

    // On the user-interface thread: the lines of one object.
    std::function<void(const std::vector<std::string>& lines)> OnFound;
    // On the user-interface thread, once the report ended by itself (not after Stop).
    std::function<void()> OnEnd;

    void Start();
    void Stop() { m_worker.RequestStop(); }
    void StopAndJoin() { m_worker.StopAndJoin(); }
    bool Running() const { return m_worker.Running(); }
    // The report went through every object (OnEnd has been called).
    bool Ended() const { return m_ended; }

private:
    TUVAset& m_doc;
    std::vector<ObjectRef> m_refs;
    TWinThread m_worker;
    bool m_ended = false;
};

} // namespace quor
