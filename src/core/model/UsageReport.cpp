/*
 * Builds the delete dialog's usage lines for an object. PrepareUsageReport runs first on the
 * owning thread; it converts legacy page text and forces each lazily loaded block to load, so that
 * UsageLines, possibly on a worker, only reads. UsageLines then asks every live page and prototype
 * whether it references the object and turns each nonzero answer into a line.
 */
#include "core/model/UsageReport.h"

#include "core/model/AnsiCase.h"
#include "core/model/PageTextUpgrade.h"
#include "core/model/ReferenceKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"

namespace quor {

namespace {

// A null stop pointer means the report is never stopped.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Kinds whose content is a file's bytes: no report ever reads it.
bool HoldsFileBytes(int kind) { return kind == zipLink || kind == genLink || kind == immagine || kind == mappaClic; }

} // namespace

void PrepareUsageReport(TUVAset& doc)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (const auto& obj : doc.List(kind)) {
            if (!obj || obj->IsDeleted())
                continue;
            if (auto* page = dynamic_cast<TUVAtesto*>(obj.get()))
                UpgradeLegacyPageText(*page);
            // Bytes() is called only for its effect of loading the block; the result is discarded.
            if (ObjectContent* c = obj->Content(); c && !HoldsFileBytes(kind))
                c->Bytes();
            if (ObjectContent* p = obj->Properties())
                p->Bytes();
        }
    }
}

std::vector<std::string> UsageLines(TUVAset& doc, ObjectRef ref, const std::atomic<bool>* stop)
{
    TUVAoggetto* object = doc.GetObjectByRef(ref);
    if (!object || object->IsDeleted())
        return {};
    std::string quoted(1, '"');
    quoted += AnsiUpper(object->GetName());
    quoted += '"';
    std::vector<std::string> lines{"+ " + quoted + " is present in/ linked from/ used by:"};
    for (int kind : {static_cast<int>(testoHtml), static_cast<int>(custom)}) {
        for (const auto& user : doc.List(kind)) {
            // The stop flag is checked before each user. Stopping returns nothing rather than a
            // partial list.
            if (Stopped(stop))
                return {};
            if (!user || user->IsDeleted())
                continue;
            // IsReferencing returns 0 for no reference, or a kind that ReferenceKindText names.
            if (const int how = user->IsReferencing(ref))
                lines.push_back("    - " + user->GetName() + "   {" + std::string(ReferenceKindText(how)) + "}");
        }
    }
    // Only the heading line means no user was found, so the single "seems unused" line replaces
    // it.
    if (lines.size() == 1)
        return {"- " + quoted + " seems unused"};
    return lines;
}

} // namespace quor
