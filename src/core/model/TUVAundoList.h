// TUVAundoList.h: the undo list of a hypertext: a stack of records (each with
// its caption), newest last, bounded by a depth. No operation fills the redo
// stack; it is kept only so that adding a record can empty it.
#pragma once

#include "core/model/TUVAbackup.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quor {

struct RefTranslation;

class TUVAundoList {
public:
    // Depth of a new list; the hypertext then applies its UndoDeep.
    static constexpr int kInitialDepth = 10;

    // Pushes a record (null is ignored): the redo stack empties, and when the
    // stack already holds more than the depth its oldest record goes first.
    void Add(std::unique_ptr<TUVAbackup> record);
    bool CanUndo() const { return !m_undo.empty(); }
    // Pops the newest record, restores it and frees it. Ignored while busy or
    // empty (nothing to focus then).
    UndoFocus Undo();
    // Ignored below 2; otherwise the oldest records go until at most n remain.
    void SetDepth(int n);
    int Depth() const { return m_depth; }
    void Clear();

    std::size_t Count() const { return m_undo.size(); }
    std::size_t RedoCount() const { return m_redo.size(); }
    // Captions, newest first (what the undo drop-down shows).
    std::vector<std::string> Captions() const;
    const TUVAbackup* Newest() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }

    // While the drop-down list is shown, and while a record is being restored.
    bool Busy() const { return m_busy; }
    void SetBusy(bool on) { m_busy = on; }

    // A frame set left its pages: the records of its page views go.
    void ReleaseFrameSet(int frameSetNumber);
    // A page view of a frame set was stored and shown again (now showing
    // `page`, which may have changed for a page stored the first time): its
    // records follow the new numbers, or go when they cannot.
    void Renumber(int frameSetNumber, int pageViewNumber, int page, const RefTranslation& links,
                  const RefTranslation& controls);
    // Drops the records for which `drop` holds.
    void DropIf(const std::function<bool(const TUVAbackup&)>& drop);

    // Sum of the records' saved data (for measuring what a step costs).
    std::size_t HeldBytes() const;

    // Told after every change of the list (the Undo command's state follows it).
    std::function<void()> OnChanged;

private:
    void Changed();

    std::vector<std::unique_ptr<TUVAbackup>> m_undo;
    std::vector<std::unique_ptr<TUVAbackup>> m_redo;
    int m_depth = kInitialDepth;
    bool m_busy = false;
};

} // namespace quor
