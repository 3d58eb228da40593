// TFcancella.h: the delete dialog ("Delete objects from internal archives").
// It first reports, on a worker thread, where each object is used
// ("References"), then, on OK, deletes the objects with every reference to
// them (DeleteObjects) and marks their lines of "Selected".
//
// OK is enabled only once the report has ended, so a used object is never
// deleted before the user saw where it is used; the report only reads the
// document (it is prepared on this thread before the worker starts) and is
// joined before anything is deleted. Cancel and closing stop the report and
// delete nothing. A failure to delete an object is shown to the user through
// the document's messages, never marked as deleted.
#pragma once

#include "core/model/ObjectDeletion.h"
#include "core/model/ObjectRef.h"
#include "gui/network/QtUiPoster.h"
#include "gui/shell/QuorDialog.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quor {

class PictureStore;
class TUVAset;
class TZuSearchThread;

class TFcancella : public QuorDialog {
    Q_OBJECT
public:
    // `refs` in the order to delete; `pictures`, when given, forgets the
    // pictures it holds for deleted images.
    TFcancella(TUVAset& doc, std::vector<ObjectRef> refs, PictureStore* pictures = nullptr, QWidget* parent = nullptr);
    ~TFcancella() override;

    // Called on OK before anything is deleted (the editor stores and leaves
    // its page) and after the deletion (it shows a page again).
    std::function<void()> BeforeDelete;
    std::function<void()> AfterDelete;

    // The lines of "References" and of "Selected".
    QStringList ReferenceLines() const;
    QStringList SelectedLines() const;
    bool ReportEnded() const;
    const std::vector<DeletionResult>& Results() const { return m_results; }

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void StartReport();
    void ReportFound(const std::vector<std::string>& lines);
    void ReportEnd();
    void DeleteAll();

    TUVAset& m_doc;
    std::vector<ObjectRef> m_refs;
    PictureStore* m_pictures;
    QtUiPoster m_poster;
    std::unique_ptr<TZuSearchThread> m_search;
    std::vector<DeletionResult> m_results;
    bool m_deleting = false;

    QTabWidget* m_tabs;
    QPlainTextEdit* m_references;
    QListWidget* m_selected;
    QProgressBar* m_reportProgress;
    QProgressBar* m_deleteProgress;
    QLabel* m_footer;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace quor
