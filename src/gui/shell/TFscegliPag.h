// TFscegliPag.h: the page chooser ("Browse pages"): the author browses the
// pages of the open hypertext (search by title, a read-only preview with
// Back, cover, contents and current-page buttons) and collects a list of
// them, "Selected pages:", each page at most once. The caller shows it
// modally and, after OK, reads SelectedPages.
#pragma once

#include "core/model/ObjectRef.h"
#include "gui/shell/QuorDialog.h"

#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quor {

class TUVAListView;
class TUVAset;

class TFscegliPag : public QuorDialog {
    Q_OBJECT
public:
    explicit TFscegliPag(TUVAset& doc, QWidget* parent = nullptr);

    // The page the editor shows (for the current-page button); unset or
    // kNoRef: the button does nothing.
    std::function<ObjectRef()> CurrentPage;

    std::vector<ObjectRef> SelectedPages() const;
    QStringList SelectedTitles() const;

    // What the controls do, for callers and tests.
    void SearchTitle(const QString& text);
    void AddPresentPage();
    void DeleteSelected();
    void ShowCover();
    void ShowContents();
    void ShowCurrent();
    void Back();
    // The page the preview shows, or kNoRef.
    ObjectRef PreviewedPage() const { return m_shown; }
    TUVAListView* Pages() const { return m_pages; }
    QListWidget* Chosen() const { return m_chosen; }
    QCheckBox* AddBrowsed() const { return m_addBrowsed; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the page in the preview and selects it in the page list;
    // `browsed`: reached by browsing in the preview (added when so chosen).
    void ShowPage(ObjectRef page, bool remember, bool browsed);
    void Add(ObjectRef page);
    ObjectRef LivePage(std::int32_t index) const;

    TUVAset& m_doc;
    ObjectRef m_shown = kNoRef;
    std::vector<ObjectRef> m_history;

    TUVAListView* m_pages;
    QLineEdit* m_search;
    QPlainTextEdit* m_preview;
    QListWidget* m_chosen;
    QCheckBox* m_addBrowsed;
};

} // namespace quor
