/*
 * Runs the usage report on a worker thread. Start prepares the document on the calling thread,
 * then the worker walks m_refs in order and posts each non-empty UsageLines result to OnFound
 * through SafeExec. The end callback sets m_ended and calls OnEnd. The destructor joins, so the
 * lambdas that capture `this` do not outlive the object.
 */
#include "core/model/TZuSearchThread.h"

#include "core/model/UsageReport.h"

namespace quor {

TZuSearchThread::TZuSearchThread(TUVAset& doc, std::vector<ObjectRef> refs, IUiPoster& poster)
    : m_doc(doc), m_refs(std::move(refs)), m_worker(poster)
{
}

TZuSearchThread::~TZuSearchThread() { m_worker.StopAndJoin(); }

void TZuSearchThread::Start()
{
    m_ended = false;
    PrepareUsageReport(m_doc);
    m_worker.Start(
        [this](TWinThread& w) {
            for (ObjectRef ref : m_refs) {
                if (w.StopRequested())
                    return;
                // Passing the stop flag lets a long scan of one object end early; it then returns
                // no lines, and the object is skipped.
                std::vector<std::string> lines = UsageLines(m_doc, ref, &w.StopFlag());
                if (lines.empty())
                    continue;
                w.SafeExec([this, lines = std::move(lines)] {
                    if (OnFound)
                        OnFound(lines);
                });
            }
        },
        [this] {
            m_ended = true;
            if (OnEnd)
                OnEnd();
        });
}

} // namespace quor
