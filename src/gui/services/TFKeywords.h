// TFKeywords.h: the keyword window: the global keywords of the hypertext
// (new, rename by editing a caption, search, delete everywhere), the
// keywords of the page being edited (add, remove) and the pages holding the
// selected keyword. Modeless, kept by the main window's dialog cache; its
// page follows the text box being edited.
#pragma once

#include "gui/shell/QuorDialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;

namespace quor {

class IMessages;
class TUVACustomFrameSet;
class TUVAListView;
class TUVApage;
class TUVAset;
class TUVAtesto;

inline constexpr std::string_view kDeleteGlobalKeyword =
    "This will delete the selected global key and remove it from all pages. Are you sure?";
inline constexpr std::string_view kGlobalKeywordsTitle = "Global keywords";
inline constexpr std::string_view kInsertNewGlobalKeyword = "Insert new global keyword:";
inline constexpr std::string_view kInsertKeywordToSearch = "Insert global keyword to search:";

class TFKeywords : public QuorDialog {
    Q_OBJECT
public:
    explicit TFKeywords(QWidget* parent = nullptr);
    ~TFKeywords() override;

    // The hypertext and the page editor whose pages the window shows.
    void Link(TUVAset* doc, TUVACustomFrameSet* editor, IMessages* messages);
    // The input box (title, prompt); nothing when cancelled. Unset: a dialog.
    std::function<std::optional<QString>(const QString& title, const QString& prompt)> AskText;

    // Shows the window without waiting, on the page of the editor's current frame.
    void Open();
    // The page whose keywords are shown: the working copy `view` has open
    // (null: none). The list is filled again.
    void SetPage(TUVApage* view);
    TUVApage* PageView() const;
    // After a hypertext was loaded or made: both lists empty, page and
    // selection forgotten, the global list reloaded, the editor's page taken.
    void Refresh();

    // --- the commands behind the controls ---
    void DeleteSelectedPageKeywords();
    void AddKeywordToPage();
    void NewGlobalKeyword();
    void SearchGlobalKeyword();
    void DeleteGlobalKeyword();
    void GlobalKeywordClicked();
    void PageKeywordClicked();

    // The index of the keyword selected in the global list, -2 when none.
    int SelectedKeyword() const { return m_selected; }
    QListWidget* PageKeywords() const { return m_pageKeywords; }
    TUVAListView* GlobalKeywords() const { return m_global; }
    TUVAListView* Pages() const { return m_pages; }
    QCheckBox* PagesCheck() const { return m_cbPages; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page shown: the open working copy of the page view, or null.
    TUVAtesto* Page() const;
    void FillPageKeywords();
    void FillPages();
    void MarkPageModified();
    bool SelectGlobal(const QString& caption);
    std::optional<QString> Ask(std::string_view prompt);

    TUVAset* m_doc = nullptr;
    QPointer<TUVACustomFrameSet> m_editor;
    IMessages* m_messages = nullptr;
    QPointer<TUVApage> m_view;
    int m_selected = -2;

    QListWidget* m_pageKeywords;
    TUVAListView* m_global;
    TUVAListView* m_pages;
    QCheckBox* m_cbPages;
    QSplitter* m_splitter;
};

} // namespace quor
