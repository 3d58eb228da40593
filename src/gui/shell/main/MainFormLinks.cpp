// MainFormLinks.cpp: the main window's commands that run the link dialog:
// linking the selected text, adding a new page, pasting a page into the
// current one and showing any page.
#include "gui/shell/main/TMainForm.h"

#include "core/model/ObjectKind.h"
#include "core/model/TUVAoggetto.h"
#include "core/model/clipboard/WorkingCopyStreamSide.h"
#include "core/shell/DataFolders.h"
#include "core/textengine/TUVATextAttributes.h"
#include "core/textengine/TUVAboxEditor.h"
#include "gui/base/ScreenText.h"
#include "gui/composition/frames/TInsiemeCornici.h"
#include "gui/composition/frames/TUVApage.h"
#include "gui/shell/linking/TFCollega.h"
#include "gui/textengine/TUVAbox.h"

#include <QTimer>

#include <filesystem>

namespace quor {

// Fills the link dialog with what it needs from this window: the messages, the editor's pictures,
// the templates folder, and callbacks for the current page, the unsaved text of a page and the
// untitled state. It then runs the dialog and reports whether it was accepted. The mode goes
// straight to SetMode. This window uses 0 to link a selection, 9 to add a page, 10 to paste a page
// and 6 to show all pages.
bool TMainForm::RunCollega(TFCollega& dialog, int mode)
{
    dialog.SetMode(mode);
    dialog.Messages = m_messages;
    dialog.Pictures = m_editor->Pictures();
    dialog.TemplatesFolder = screen::FromPath(DataFolders::FromEnvironment(ProgramDir()).Find("Templates"));
    dialog.CurrentPage = [this] { return m_editor->MainPageNumber(); };
    // A page's text comes from the editor only when an open view shows that stored (not new) page,
    // has a box and holds unsaved changes. In every other case the callback gives nullopt.
    dialog.EditorPageText = [this](int page) -> std::optional<std::string> {
        for (TUVApage* view : m_editor->PageViews())
            if (view->IsOpen() && !view->IsNewPage() && view->PageIndex() == page && view->Box() && view->Modified())
                return view->Box()->SaveText();
        return std::nullopt;
    };
    dialog.IsUntitled = [this] { return m_session.IsUntitled(); };
    // Save as runs once the dialog has closed.
    dialog.SaveAs = [this] { QTimer::singleShot(0, this, &TMainForm::SaveAs); };
    // An installed RunLinkDialog takes the place of exec, and Prepare is called only on that path.
    // Either way the result is read from dialog.result().
    if (RunLinkDialog) {
        dialog.Prepare();
        RunLinkDialog(dialog);
    } else {
        dialog.exec();
    }
    return dialog.result() == QDialog::Accepted;
}

// Works only with a current box, a page view that has a working copy, and edit mode; without these
// it returns silently. A missing selection is the one case that shows a warning.
void TMainForm::LinkSelection()
{
    TUVAbox* box = ActiveBox();
    TUVApage* view = m_editor->CurrentPageView();
    if (!box || !view || !view->WorkingCopy() || !m_editMode)
        return;
    if (!box->Editor().HasSelection()) {
        m_messages->Show(MessageKind::Warning, kLinkNeedsSelection);
        return;
    }
    TFCollega dialog(Document(), this);
    const std::int32_t current = box->Editor().TextAttributes().LinkValue();
    // A link value of -1 means the selection carries no link yet; otherwise the dialog opens on
    // the object it already points to.
    if (current != -1)
        dialog.CurrentTarget = view->LinkObject(current);
    if (!RunCollega(dialog, 0))
        return;
    TUVAoggetto* chosen = dialog.Chosen();
    if (!chosen)
        return;
    // The value is either the reference of a new address link added to the page's stream, or the
    // reference of the chosen existing object. kNoRef from either ends here, before the text is
    // touched.
    std::int32_t value = kNoRef;
    std::unique_ptr<TUVAoggetto> link = dialog.TakeNewLink();
    if (link) {
        // An address link belongs to the page's text: it is stored with the page.
        WorkingCopyStreamSide side(Document(), *view->WorkingCopy());
        value = side.AddLocalLink(std::move(link));
    } else {
        value = chosen->GetRef();
    }
    if (value == kNoRef)
        return;
    // The page is marked modified and repainted only when SetLink reports a change; the toolbars,
    // status and Go to menu are refreshed either way.
    if (box->Editor().TextAttributes().SetLink(value)) {
        view->SetModified(true);
        box->update();
    }
    AfterFormatting();
    RebuildGoToMenu();
    // Jumps only when the dialog asked for it and the target is a page (testoHtml).
    if (dialog.GoToFlag() && chosen->Kind() == testoHtml)
        ShowPage(chosen->Index());
}

// Pending page edits are committed before the dialog reads the document; a MadePage below 0 means
// no page was made and nothing is shown.
void TMainForm::AddNewPageFrom()
{
    CommitPage();
    TFCollega dialog(Document(), this);
    if (!RunCollega(dialog, 9))
        return;
    RebuildGoToMenu();
    if (dialog.MadePage() >= 0)
        ShowPage(dialog.MadePage());
    RefreshStatus();
}

void TMainForm::PastePageFrom()
{
    // Needs a page on show: with -1 there is nothing to paste into.
    const int page = m_editor->MainPageNumber();
    if (page < 0)
        return;
    CommitPage();
    TFCollega dialog(Document(), this);
    dialog.PasteTargetPage = page;
    // The page is pasted into as stored: the editor lets go of it first and
    // shows it again afterwards.
    bool released = false;
    dialog.ReleasePasteTarget = [this, &released] {
        released = true;
        m_editor->SetMainPageNumber(-1);
    };
    RunCollega(dialog, 10);
    // The page is shown again only if the dialog released it; otherwise the editor never left it.
    if (released) {
        ShowPage(page);
        RebuildGoToMenu();
    }
    RefreshStatus();
}

void TMainForm::ShowAllPages()
{
    TFCollega dialog(Document(), this);
    if (!RunCollega(dialog, 6))
        return;
    // Only a page, and only from an accepted dialog, is shown.
    if (dialog.Chosen() && dialog.Chosen()->Kind() == testoHtml)
        ShowPage(dialog.Chosen()->Index());
}

} // namespace quor
