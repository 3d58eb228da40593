// ParagraphRangeBackup.cpp: saving and restoring the paragraphs a step changes.
#include "core/textengine/ParagraphRangeBackup.h"

#include "core/model/ObjectRef.h"
#include "core/model/PageRefRewriter.h"
#include "core/textengine/EmbeddedControl.h"
#include "core/textengine/IUndoBox.h"
#include "core/textengine/IUndoObjects.h"
#include "core/textengine/MarkupReader.h"
#include "core/textengine/MarkupWriter.h"
#include "core/textengine/TUVAboxEditor.h"
#include "core/textengine/TUVAboxModel.h"

#include <algorithm>
#include <set>

namespace quor {

namespace {

// Limits how deep CollectIn follows tables nested in table cells. An object found at depth 8 is
// still listed, but the paragraphs in its cells are not searched.
constexpr int kMaxCellDepth = 8;

// In text order (a paragraph's object list keeps the order of insertion).
void CollectIn(const TUVAparag& par, std::vector<std::uint32_t>& out, int depth)
{
    // With no objects, no record can name one, so the record walk is skipped.
    if (par.Objects().empty())
        return;
    // The walk goes through the character records, not the object list, so numbers come out in
    // text order. An object named by two records is listed twice.
    for (const TCharRec& rec : par.Records()) {
        // Negative indices and indices past the object list name no object and are skipped.
        if (rec.object < 0 || rec.object >= static_cast<int>(par.Objects().size()))
            continue;
        const EmbeddedObject& o = par.Objects()[static_cast<std::size_t>(rec.object)];
        // Only the low 24 bits of the number are kept. The object is pushed before its cells are
        // searched, so a table comes before the objects in its cells.
        out.push_back(o.number & 0xFFFFFF);
        if (!o.control || depth >= kMaxCellDepth)
            continue;
        // A cell that gives no paragraph list is skipped.
        for (int cell = 0; cell < o.control->CellCount(); ++cell)
            if (const ParagraphList* list = o.control->CellParagraphs(cell))
                for (const auto& p : *list)
                    CollectIn(*p, out, depth + 1);
    }
}

// Looks `v` up in a translation; false when it is not there.
bool Lookup(const RefTranslation& map, std::int32_t v, std::int32_t& out)
{
    // Only the pairs present in both lists count; a longer list's extra entries are ignored. The
    // first match wins when `from` holds a value twice.
    const std::size_t n = std::min(map.from.size(), map.to.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (map.from[i] == v) {
            out = map.to[i];
            return true;
        }
    }
    return false;
}

} // namespace

void ParagraphRangeBackup::CollectObjects(const TUVAboxModel& box, int first, int last,
                                          std::vector<std::uint32_t>& out)
{
    // The loop cuts the range to the box: first = -3, last = 10 in a 4-paragraph box visits 0..3.
    // When first > last, nothing is visited.
    for (int p = std::max(first, 0); p <= last && p < box.Count(); ++p)
        CollectIn(box.At(p), out, 0);
}

ParagraphRangeBackup::ParagraphRangeBackup(TUVAset* set, const UndoStep& step, const TUVAboxModel& box,
                                           IUndoObjects* objects)
    : TUVAbackup(set, step.caption)
{
    // The count is kept so that RestoreInto can find where the range ends after the step changed
    // the number of paragraphs. An empty box leaves m_first = 0 and m_last = -1, which RestoreInto
    // refuses.
    m_countBefore = box.Count();
    if (m_countBefore == 0)
        return;
    // Bounds given in either order are accepted. For example, first = 7 and last = 2 in a
    // 5-paragraph box give m_first = 2 and m_last = 4.
    m_first = std::clamp(std::min(step.firstParagraph, step.lastParagraph), 0, m_countBefore - 1);
    m_last = std::clamp(std::max(step.firstParagraph, step.lastParagraph), 0, m_countBefore - 1);
    // Each paragraph's markup is appended to the same string, in paragraph order, so one read
    // gives them all back.
    for (int p = m_first; p <= m_last; ++p)
        MarkupWriter::WriteParagraph(box.At(p), m_markup, mwLive);
    std::vector<std::uint32_t> numbers;
    CollectObjects(box, m_first, m_last, numbers);
    // Without `objects`, only the markup and the caret are kept.
    if (objects) {
        for (std::uint32_t n : numbers) {
            SavedObject saved{n, {}};
            // Only the objects whose state SaveObject produces are kept. They keep the collection
            // order, table before cell objects.
            if (objects->SaveObject(n, saved.state))
                m_objects.push_back(std::move(saved));
        }
    }
    // The caret and anchor are stored as the step gives them; RestoreInto clamps them to the box
    // it restores.
    m_caretPara = step.caret.paragraph;
    m_caretIndex = step.caret.index;
    m_anchorPara = step.anchor.paragraph;
    m_anchorIndex = step.anchor.index;
    m_hadSelection = step.hadSelection;
}

// Counts the markup characters, each object's state bytes and 4 bytes per stored number; container
// overhead is not counted.
std::size_t ParagraphRangeBackup::HeldBytes() const
{
    std::size_t n = m_markup.size();
    for (const auto& o : m_objects)
        n += o.state.size() + sizeof(o.number);
    return n;
}

UndoFocus ParagraphRangeBackup::Restore()
{
    IRegistryEntry* view = nullptr;
    // FindControl also fills `view`, which goes back in the returned focus.
    IRegistryEntry* entry = FindControl(&view);
    auto* box = dynamic_cast<IUndoBox*>(entry);
    TUVAboxEditor* editor = box ? box->UndoEditor() : nullptr;
    // If the entry is not an IUndoBox or has no editor, an empty focus is returned and nothing is
    // touched.
    if (!editor)
        return {};
    // This runs even when RestoreInto then fails.
    editor->EndRuns();
    if (!RestoreInto(*editor, box->UndoObjects(), box))
        return {};
    // The box is told only after a successful restore.
    box->UndoApplied();
    return UndoFocus{entry, -1, view};
}

bool ParagraphRangeBackup::RestoreInto(TUVAboxEditor& editor, IUndoObjects* objects, IUndoBox* host) const
{
    TUVAboxModel& box = editor.Box();
    const int count = box.Count();
    // m_last < m_first happens when the backup was made from an empty box.
    if (m_last < m_first || count == 0)
        return false;
    // Suppose paragraphs 3..5 of 10 were saved and the step removed two paragraphs, leaving 8.
    // Then lastNow = 5 + (8 - 10) = 3, and the range is 3..3. If the step removed more paragraphs
    // than the range held, lastNow < m_first and nothing is done.
    const int lastNow = m_last + (count - m_countBefore);
    if (lastNow < m_first || lastNow >= count)
        return false;

    std::vector<std::uint32_t> left;
    // These are the objects standing in the range now, taken before anything changes. Later, the
    // ones the restored paragraphs no longer hold are freed.
    CollectObjects(box, m_first, lastNow, left);
    // Deleted objects come back first, the objects in a table's cells before
    // the table, so that its cells find them.
    if (objects && host)
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            objects->RecreateObject(it->number, it->state, *host);

    MarkupReadOptions opts;
    // The styles come from the first paragraph of the current range; that paragraph is erased
    // further down.
    opts.styles = box.At(m_first).Style().Base().source;
    opts.metrics = &box.Metrics();
    opts.controls = objects ? objects->UndoControls() : nullptr;
    opts.mode = 1;
    ParagraphList restored = MarkupReader::ReadAll(m_markup, opts);
    // The paragraph list has not been touched yet here.
    if (restored.empty())
        return false;
    // The owner and kind are read before the erase below destroys this paragraph.
    TUVAbox* owner = box.At(m_first).Box();
    const ParagraphKind kind = box.At(m_first).Kind();
    for (auto& par : restored) {
        par->SetBox(owner);
        par->SetKind(kind);
    }

    // This is the vertical span the old paragraphs covered, read before they are erased.
    // LayOutRange receives it together with the new range.
    const int top = box.At(m_first).topY;
    const int oldEnd = box.At(lastNow).bottomY + 1;
    auto& list = box.Paragraphs();
    // The range m_first..lastNow is erased inclusively. The restored paragraphs then go in at the
    // same place, and their count n may differ from the count erased.
    list.erase(list.begin() + m_first, list.begin() + lastNow + 1);
    const int n = static_cast<int>(restored.size());
    list.insert(list.begin() + m_first, std::make_move_iterator(restored.begin()),
                std::make_move_iterator(restored.end()));
    // Each restored paragraph is measured before the range is laid out.
    for (int p = m_first; p < m_first + n; ++p)
        box.Measurer().Remeasure(box.At(p));
    box.LayOutRange(m_first, m_first + n - 1, top, oldEnd);

    // Objects the step created stand in no restored paragraph: they go.
    if (objects) {
        std::vector<std::uint32_t> kept;
        CollectObjects(box, m_first, m_first + n - 1, kept);
        // An object both in `left` and in the restored range stays. Only numbers missing from the
        // restored range are freed.
        const std::set<std::uint32_t> keep(kept.begin(), kept.end());
        for (std::uint32_t number : left)
            if (!keep.count(number))
                objects->FreeObject(number);
    }

    // This is at least 0, because `restored` was not empty.
    const int last = box.Count() - 1;
    auto clampPara = [last](int p) { return std::clamp(p, 0, last); };
    const int cp = clampPara(m_caretPara);
    // Out-of-range places are pulled into the box. For example, caret paragraph 12 in a
    // 9-paragraph box becomes 8, and its index is cut to that paragraph's length.
    const int ci = std::clamp(m_caretIndex, 0, box.At(cp).Length());
    if (m_hadSelection) {
        const int ap = clampPara(m_anchorPara);
        const int ai = std::clamp(m_anchorIndex, 0, box.At(ap).Length());
        // The anchor is given first and the caret last, so the caret ends where it was before the
        // step.
        editor.Select(ap, ai, cp, ci, SelectionOrigin::Other);
    } else {
        editor.SetCaret(cp, ci);
    }
    return true;
}

bool ParagraphRangeBackup::Renumber(const RefTranslation& links, const RefTranslation& controls)
{
    std::vector<int> chain = Chain();
    // At least three chain entries are needed. When there are fewer, or the chain's first entry
    // has no translation in `controls`, false is returned and nothing is changed.
    if (chain.size() < 3)
        return false;
    std::int32_t boxNumber = 0;
    if (!Lookup(controls, chain.front(), boxNumber))
        return false;
    chain.front() = boxNumber;
    SetChain(std::move(chain));
    // A number that names no object now (one the page lost before it was
    // stored) is kept: the page gives out no number below the old ones again.
    PageRefRewriter::RewriteAll(m_markup, [&](const RefTagSite& site) -> ObjectRef {
        const int kind = RefKind(site.ref);
        // Local link references are translated whole through `links`. Local object references have
        // only their index translated through `controls`. Every other reference is left as it is.
        if (kind == kLocalLinkKind)
            return MakeRef(kLocalLinkKind, RefIndex(links.Map(site.ref)));
        if (kind == kLocalObjectKind)
            return MakeRef(kLocalObjectKind, controls.Map(RefIndex(site.ref)));
        return site.ref;
    });
    // Saved object numbers go through the same control translation as the object tags in the
    // markup, so the two keep matching.
    for (auto& o : m_objects)
        o.number = static_cast<std::uint32_t>(controls.Map(static_cast<std::int32_t>(o.number)));
    return true;
}

} // namespace quor
