// TFcerca.h: the search dialog: pages by keyword, a word (with a two-clause
// "and"/"or" query across the hypertext) in the page and in the hypertext,
// and replace in the page and across the hypertext. It works on the main
// window's page editor for the current page and on the stored pages for the
// rest; it is modeless and kept by the main window's dialog cache.
#pragma once

#include "gui/shell/QuorDialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidgetItem;
class QWidget;

namespace quor {

class IMessages;
class ISettingsStore;
class TUVACustomFrameSet;
class TUVAListView;
class TUVAset;

// Texts the dialog shows as it works.
inline constexpr std::string_view kSearchInPage = "&Search in page  F3";
inline constexpr std::string_view kContinueInPage = "&Continue in page  F3";
inline constexpr std::string_view kPageSearchComplete = "Page search complete";
inline constexpr std::string_view kHypertextSearchComplete = "Hypertext search complete";
inline constexpr std::string_view kPageReplaceComplete = "Page replace complete";
inline constexpr std::string_view kHypertextReplaceComplete = "Hypertext replace complete";
inline constexpr std::string_view kPagesContaining = "Pages containing ";
// Settings key of the dialog's choices.
inline constexpr std::string_view kFindsKey = "finds";

class TFcerca : public QuorDialog {
    Q_OBJECT
public:
    enum Page { KeywordPage = 0, WordPage = 1, ReplacePage = 2 };

    explicit TFcerca(QWidget* parent = nullptr);
    ~TFcerca() override;

    // The hypertext and the page editor searched; questions go to `messages`.
    void Link(TUVAset* doc, TUVACustomFrameSet* editor, IMessages* messages);
    // Status texts ("Page search complete"...) go here.
    std::function<void(const QString&)> OnStatus;
    // Before the hypertext search shows the page it found: the frame outlines go off.
    std::function<void()> OnFrameOutlinesOff;

    // --- entry points of the main window ---
    // Shows the dialog (without waiting) on one of its pages.
    void OpenOnPage(Page page);
    // F3 in the main window: the replace step on the Replace page (writable
    // editor only), else the page search.
    void RepeatInPage();
    // F4 in the main window: the hypertext search, except on the Replace
    // page: with a read-only editor the Word page is shown instead, with a
    // writable one nothing happens.
    void RepeatInHypertext();
    // The editor shows another page: the page-search button starts again.
    void PageChanged();
    // Another hypertext was loaded or made.
    void HypertextReloaded();
    // The editor switched between edit and preview: the Replace page is only
    // there while it is writable.
    void EditorModeChanged();
    // Stores the choices under "finds" (also done when the dialog closes).
    void StoreOptions();
    void LoadOptions();

    // --- the commands behind the controls ---
    void SearchInPage();
    void SearchInHypertext();
    void ListMatchingPages();
    void SearchKeyword();
    void KeywordClicked();
    void ReplaceStep();
    void FindThenReplace();
    void ReplaceAllInPage();
    void ReplaceAllInHypertext();
    void ResetWords();

    // stWholeWord | stMatchCase as last computed from the check boxes.
    int Options() const { return m_options; }
    int SelectedKeyword() const { return m_selectedKeyword; }
    Page CurrentPage() const;
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* PageSearchButton() const { return m_bNellaPagina; }
    QComboBox* Word(int box) const;   // 0 Edit2, 1 Edit3, 2 Edit5, 3 Edit6
    QComboBox* ReplaceSource() const { return m_esostSrc; }
    QComboBox* ReplaceTarget() const { return m_esostDest; }
    QCheckBox* WholeWordWord() const { return m_cbComp1; }
    QCheckBox* IgnoreCaseWord() const { return m_cbCaps1; }
    QCheckBox* WholeWordReplace() const { return m_cbComp; }
    QCheckBox* IgnoreCaseReplace() const { return m_cbCaps; }
    QCheckBox* ConfirmOne() const { return m_cbConferma; }
    QCheckBox* ConfirmAll() const { return m_cbConfT; }
    QRadioButton* StartFromPage0() const { return m_rbPage0; }
    QRadioButton* StartFromCurrent() const { return m_rbCurrent; }
    TUVAListView* KeywordList() const { return m_kwList; }
    TUVAListView* KeywordPages() const { return m_kwPages; }
    TUVAListView* MatchingPages() const { return m_matchPages; }
    QLineEdit* KeywordEdit() const { return m_edit1; }
    QLabel* KeywordHeading() const { return m_label3; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RecomputeOptions();
    bool Writable() const;
    void SetPageButton(std::string_view caption, bool enabled);
    void ResetPageButton();
    void Status(std::string_view text);
    // Remembers the box's word in its list (for the rest of the run).
    void Remember(QComboBox* box);
    void WordEdited(int box);
    // Replaces every occurrence in the current page from the selection (or
    // from the page start); false when the author cancelled.
    bool ReplaceAllHere(bool fromPageStart);
    void ShowMainPage(int page);
    void UpdateReplacePage();
    void PageClicked(TUVAListView* list, bool searchWord);
    std::string Doc(const QComboBox* box) const;

    TUVAset* m_doc = nullptr;
    QPointer<TUVACustomFrameSet> m_editor;
    IMessages* m_messages = nullptr;
    int m_options = 0;
    int m_selectedKeyword = -2;
    bool m_pageSearchDone = false;
    bool m_mirroring = false;
    bool m_moving = false;

    QTabWidget* m_tabs;
    QWidget* m_tsKey;
    QWidget* m_tsParola;
    QWidget* m_tsSost;
    // Keyword page
    QLineEdit* m_edit1;
    QPushButton* m_bCerca;
    TUVAListView* m_kwList;
    TUVAListView* m_kwPages;
    QLabel* m_label3;
    // Word page
    QComboBox* m_words[4];
    QPushButton* m_bNellaPagina;
    QPushButton* m_bNellIpertesto;
    QPushButton* m_bCancel;
    QCheckBox* m_cbCaps1;
    QCheckBox* m_cbComp1;
    QPushButton* m_speedButton1;
    TUVAListView* m_matchPages;
    // Replace page
    QComboBox* m_esostSrc;
    QComboBox* m_esostDest;
    QPushButton* m_bSost;
    QPushButton* m_bCerca2;
    QPushButton* m_bSostTutte;
    QPushButton* m_bSostIpertesto;
    QCheckBox* m_cbConferma;
    QCheckBox* m_cbConfT;
    QCheckBox* m_cbCaps;
    QCheckBox* m_cbComp;
    QRadioButton* m_rbPage0;
    QRadioButton* m_rbCurrent;
};

} // namespace quor
