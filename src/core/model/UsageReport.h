// UsageReport.h: where each object is used, in the lines the delete dialog
// shows before anything is deleted (and `quor usage` prints):
//   + "NAME" is present in/ linked from/ used by:
//       - <page or prototype name>   {<reference kind>}
// or, when nothing uses it:
//   - "NAME" seems unused
// Live pages are examined first, then live prototypes, each in index order.
#pragma once

#include "core/model/ObjectRef.h"

#include <atomic>
#include <string>
#include <vector>

namespace quor {

class TUVAset;

// Makes the document safe to report on from another thread: pages still in
// the version-1 text form are converted and every block a report reads is
// loaded now, so that the report itself only reads. Run on the thread that
// owns the document, before the report starts.
void PrepareUsageReport(TUVAset& doc);

// The lines for one object; empty when `ref` names nothing (or a deleted
// object), and empty as well when `stop` was raised before the end.
std::vector<std::string> UsageLines(TUVAset& doc, ObjectRef ref, const std::atomic<bool>* stop = nullptr);

} // namespace quor
