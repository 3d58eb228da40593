// TUVACustomFrameSetSpelling.cpp: the page editor's side of spelling: the
// checker the pages use, the misspelling menu of the boxes, and the
// interactive checks of a page and of the whole hypertext.
#include "gui/composition/frames/TUVACustomFrameSet.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAset.h"
#include "core/model/TUVAtesto.h"
#include "core/services/spelling/TZuSpellChecker.h"
#include "core/textengine/TUVApar.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/services/TZuSpellerDialog.h"
#include "gui/textengine/TUVAbox.h"

#include <QMenu>
#include <QPointer>

namespace quor {

namespace {

// The page view whose main box is `box` or holds it (a table cell).
TUVApage* PageHolding(const std::vector<TUVApage*>& views, const TUVAbox* box)
{
    // A null box has no page view.
    if (!box)
        return nullptr;
    // Views without a main box are passed over. A cell nested at any depth is found through
    // isAncestorOf, and the first view in order whose box is or holds `box` wins.
    for (TUVApage* p : views)
        if (p->Box() && (p->Box() == box || p->Box()->isAncestorOf(box)))
            return p;
    return nullptr;
}

} // namespace

void TUVACustomFrameSet::SetLinkedSpellChecker(TZuSpellChecker* checker)
{
    // Running background checks stop before the checker is replaced, so no page keeps checking
    // with the old one; a null checker turns spelling off.
    StopSpellChecks();
    m_speller = checker;
}

void TUVACustomFrameSet::StopSpellChecks()
{
    for (TUVApage* p : PageViews())
        p->StopSpellCheck();
}

void TUVACustomFrameSet::RefreshSpellMarks()
{
    for (TUVApage* p : PageViews())
        p->RequestSpellCheck(true);
}

void TUVACustomFrameSet::ClearSpellMarks()
{
    for (TUVApage* p : PageViews()) {
        if (!p->Box())
            continue;
        // Clears the mark string of each paragraph the walk yields, so no character stays marked.
        TUVApar walk(&p->Box()->Model().Paragraphs());
        while (auto step = walk.Next())
            step->paragraph->spellMarks.clear();
        p->Box()->update();
        // Table cells are child boxes that paint their own text, so each is repainted as well as
        // the main box.
        for (TUVAbox* cell : p->Box()->findChildren<TUVAbox*>())
            cell->update();
    }
}

bool TUVACustomFrameSet::RunSpeller(TUVApage* page, bool hypertextMode)
{
    // The dialog works on the page view's spelling host; hypertextMode is passed through
    // unchanged.
    TZuSpellerDialog dialog(*m_speller, page->SpellHost(), hypertextMode, window());
    dialog.SetShowProgress(SpellShowProgress);
    // When Begin fails the dialog is never shown, but it is still closed below if its check has
    // not ended.
    if (dialog.Begin()) {
        if (RunSpellerDialog)
            RunSpellerDialog(dialog);
        else
            dialog.exec();
    }
    // A check left open, by a test driver or a failed Begin, is closed here before the result is
    // read.
    if (!dialog.Ended())
        dialog.CloseCheck();
    // Only a cancel by the author gives false, which is what ends SpellCheckHypertext's loop.
    return !dialog.Cancelled();
}

void TUVACustomFrameSet::SpellCheckPage(TUVAbox* box, int paragraph, int index)
{
    if (!m_speller || !m_speller->IsOpen())
        return;
    // Held by QPointer because the modal dialog runs the event loop and the page view may be
    // deleted meanwhile; it is tested before the final recheck.
    QPointer<TUVApage> page = PageHolding(PageViews(), box);
    if (!page)
        return;
    // Live checking is off for the dialog's run and restored afterwards, whether the author
    // finished or cancelled.
    const bool autoWas = AutoSpellCheck;
    AutoSpellCheck = false;
    page->StopSpellCheck();
    page->PrepareSpellCheck();
    // The check starts at that paragraph and character of `box`, which may be a table cell of the
    // page.
    page->PlaceSpellCheck(box, paragraph, index);
    RunSpeller(page, false);
    AutoSpellCheck = autoWas;
    if (page)
        page->RequestSpellCheck(true);
}

void TUVACustomFrameSet::SpellCheckCurrentPage()
{
    // The box holding the caret (a table cell too), else the current page's own.
    TUVAbox* box = qobject_cast<TUVAbox*>(m_currentControl.data());
    // A current control that is not a box, or a box of no page view shown now, falls back to
    // CurrentBox.
    if (!box || !PageHolding(PageViews(), box))
        box = CurrentBox();
    if (!box)
        return;
    const TCaretPos caret = box->Editor().Caret();
    SpellCheckPage(box, caret.paragraph, caret.index);
}

void TUVACustomFrameSet::SpellCheckHypertext()
{
    if (!m_speller || !m_speller->IsOpen() || !m_set)
        return;
    // Each setting changed below is saved here and restored after the loop, whether it ran to the
    // end or the author closed the dialog.
    const bool nestedWas = ShowNested;
    const bool saveWas = SaveOnExit;
    const bool autoWas = AutoSpellCheck;
    const int previous = m_mainPage;
    ShowNested = false;
    AutoSpellCheck = false;
    SaveOnExit = true;   // the corrections of each page are kept when the next one shows
    StopSpellChecks();
    // Leaving the page shown before happens with SaveOnExit already true, so its edits are stored
    // too.
    SetMainPageNumber(-1);
    // Every page slot of the hypertext is tried in index order; an empty slot or a deleted page is
    // skipped.
    for (int i = 0; i < m_set->ObjectCount(testoHtml); ++i) {
        const TUVAtesto* stored = m_set->GetPage(i);
        if (!stored || stored->IsDeleted())
            continue;   // never make a page where one was deleted
        SetMainPageNumber(i);
        TUVApage* view = CurrentPageView();
        // When the current view does not show page i, that page is passed over unchecked.
        if (!view || view->PageIndex() != i)
            continue;
        view->StopSpellCheck();
        view->PrepareSpellCheck();
        // Closing the dialog stops the run; later pages stay unchecked.
        if (!RunSpeller(view, true))
            break;
    }
    // Showing nothing stores the last checked page while SaveOnExit is still true.
    SetMainPageNumber(-1);
    ShowNested = nestedWas;
    SaveOnExit = saveWas;
    AutoSpellCheck = autoWas;
    // A previous value of -1 means nothing was shown, and nothing is shown again.
    if (previous >= 0)
        SetMainPageNumber(previous);
    RefreshSpellMarks();
}

QMenu* TUVACustomFrameSet::MakeSpellingMenu(TUVAbox* box, int paragraph, int index)
{
    // A paragraph outside the box's model yields no menu.
    if (!box || paragraph < 0 || paragraph >= box->Model().Count())
        return nullptr;
    const TUVAparag& par = box->Model().At(paragraph);
    const std::string& marks = par.spellMarks;
    // spellMarks holds one byte per character, '!' for a misspelt one; marks of another length no
    // longer match the text and yield no menu.
    if (marks.size() != par.Text().size())
        return nullptr;
    auto marked = [&](int i) { return i >= 0 && i < par.Length() && marks[static_cast<std::size_t>(i)] == '!'; };
    // A caret just after the word still finds it: a word at 4..7 with the caret at 8 leaves 8
    // unmarked, so 7 is tried.
    if (!marked(index))
        --index;   // just after the word
    if (!marked(index))
        return nullptr;
    int from = index;
    // The word is the run of marked characters around index: `from` is its first character, `to`
    // one past its last.
    while (marked(from - 1))
        --from;
    int to = index + 1;
    while (marked(to))
        ++to;
    const std::string word = par.Text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupSpell"));
    // The menu can outlive edits to the box; the box is held by QPointer and each item first
    // checks the box and paragraph still exist and the same text still stands at `from`.
    QPointer<TUVAbox> target(box);
    // Each item acts only while the word is still where it was.
    auto stillThere = [target, paragraph, from, word]() -> TUVAbox* {
        if (!target || paragraph >= target->Model().Count())
            return nullptr;
        const std::string& text = target->Model().At(paragraph).Text();
        return text.compare(static_cast<std::size_t>(from), word.size(), word) == 0 ? target.data() : nullptr;
    };
    // The page view is looked up when the item runs, not when the menu is made; a box gone by then
    // finds none.
    auto refresh = [this, target] {
        if (TUVApage* page = PageHolding(PageViews(), target))
            page->RequestSpellCheck(true);
    };

    // Suggestions come only from an open checker; without them the menu shows one disabled entry.
    const std::vector<std::string> suggestions =
        m_speller && m_speller->IsOpen() ? m_speller->Suggest(word) : std::vector<std::string>();
    int n = 0;
    for (const std::string& s : suggestions) {
        QAction* a = menu->addAction(screen::FromDoc(s));
        a->setObjectName(QStringLiteral("SpellSuggestion%1").arg(n++));
        connect(a, &QAction::triggered, this, [stillThere, paragraph, from, word, s] {
            TUVAbox* b = stillThere();
            // A box in the middle of an update is not edited.
            if (!b || b->Updating())
                return;
            // The word's span is replaced and the caret put after the suggestion: replacing "teh"
            // at 4 by "the" leaves the caret at 7.
            b->Editor().Select(paragraph, from, paragraph, from + static_cast<int>(word.size()));
            b->Editor().ReplaceSelection(s);
            b->Editor().ClearSelection();
            b->Editor().SetCaret(paragraph, from + static_cast<int>(s.size()));
            b->Refresh();
        });
    }
    if (suggestions.empty()) {
        QAction* none = menu->addAction(QStringLiteral("(no suggestions)"));
        none->setObjectName(QStringLiteral("SpellNoSuggestions"));
        none->setEnabled(false);
    }
    menu->addSeparator();
    QAction* ignore = menu->addAction(QStringLiteral("&Ignore all"));
    ignore->setObjectName(QStringLiteral("SpellIgnoreAll"));
    // Ignore all and Add both recheck the word's page afterwards, so its marks are computed again.
    connect(ignore, &QAction::triggered, this, [this, word, refresh] {
        if (m_speller)
            m_speller->IgnoreAlways(word);
        refresh();
    });
    QAction* add = menu->addAction(QStringLiteral("&Add"));
    add->setObjectName(QStringLiteral("SpellAdd"));
    connect(add, &QAction::triggered, this, [this, word, refresh] {
        std::string error;
        // A failed add shows the checker's error through the hypertext's messages; without a
        // linked hypertext nothing is shown.
        if (m_speller && !m_speller->AddToUserDictionary(word, &error) && m_set)
            m_set->Messages().Error(error);
        refresh();
    });
    menu->addSeparator();
    QAction* check = menu->addAction(QStringLiteral("&Spell check"));
    check->setObjectName(QStringLiteral("SpellCheck"));
    check->setShortcut(QKeySequence(Qt::Key_F7));
    // The interactive check starts at the word's first character.
    connect(check, &QAction::triggered, this, [this, target, paragraph, from] {
        if (target)
            SpellCheckPage(target, paragraph, from);
    });
    return menu;
}

void TUVACustomFrameSet::Popup(TUVAbox* box, BoxPopup popup, const QPoint& globalPos)
{
    // Only the spelling popup of a box is handled here; other box popups are ignored.
    if (popup != BoxPopup::Spelling || !box)
        return;
    const TCaretPos caret = box->Editor().Caret();
    QMenu* menu = MakeSpellingMenu(box, caret.paragraph, caret.index);
    if (!menu)
        return;
    // The menu is parented to the frame set and deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

} // namespace quor
