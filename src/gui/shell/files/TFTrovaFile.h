// TFTrovaFile.h: the find-file window ("Search file"): searches a volume (or
// the home folder) for files by type or by name on a worker thread, lists
// what it finds while it searches and previews a selected picture. The caller
// sets the mode, shows the window modally and, after OK, reads ChosenPath.
//
// The worker hands found paths over in batches (whole paths, of any length);
// the status line shows the folder being searched and the counts. Stop asks
// the worker to stop and keeps the results found so far; closing the window
// stops and joins the worker, so no path reaches a closed window.
#pragma once

#include "core/base/TWinThread.h"
#include "gui/network/QtUiPoster.h"
#include "gui/shell/QuorDialog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

namespace quor {

class TFTrovaFile : public QuorDialog {
    Q_OBJECT
public:
    enum Mode { kHypertexts = 0, kPictures = 1, kPrototypeLibraries = 2, kHtmlPages = 3 };

    explicit TFTrovaFile(QWidget* parent = nullptr);
    ~TFTrovaFile() override;

    // Sets the type filter of the mode (and the button captions: modes 1 to 3
    // read "&Ok" and "&Cancel").
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Presets the name field and chooses "Search the file:".
    void SearchForName(const QString& name);
    // The folders of "Search in:": the home folder first, then the volumes.
    QStringList SearchFolders() const;
    void SetSearchFolder(const QString& folder);
    QString SearchFolder() const;
    // The pattern the next search uses: the chosen type's, or the name field's.
    QString Pattern() const;

    // The path chosen with "&Open" / "&Ok"; empty until then.
    QString ChosenPath() const { return m_chosen; }

    // "&Search...", or "&Stop" while searching: starts or stops the search.
    void SearchOrStop();
    bool Searching() const { return m_searching; }
    // The whole paths listed so far, in the order found.
    QStringList Results() const;
    QString StatusText() const;
    // Selects result `row` (previewing it) as a click would.
    void SelectResult(int row);
    // The preview shows a picture now.
    bool PreviewShowsPicture() const;
    // The text the preview shows (a hypertext's cover page), or empty.
    QString PreviewText() const;

    QPushButton* OpenButton() const { return m_open; }
    QPushButton* SearchButton() const { return m_search; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void StartSearch();
    void StopSearch();
    void Ended(bool stopped);
    void AddResults(std::vector<std::string> paths);
    void ShowStatus(const QString& folder);
    void SelectionChanged();
    void Preview(const QString& path);
    void PreviewHypertext(const QString& path);
    void OpenChosen();

    int m_mode = kHypertexts;
    QString m_chosen;
    bool m_searching = false;
    QtUiPoster m_poster;
    TWinThread m_worker;
    // Counts of the running search, as the user-interface thread last heard them.
    std::uint64_t m_folders = 0;
    std::uint64_t m_unreadable = 0;
    QString m_folder;

    QComboBox* m_searchIn;
    QCheckBox* m_subfolders;
    QRadioButton* m_byType;
    QComboBox* m_types;
    QRadioButton* m_byName;
    QLineEdit* m_name;
    class ResultModel;
    ResultModel* m_model;
    QListView* m_results;
    QLabel* m_preview;
    QLabel* m_status;
    QPushButton* m_open;
    QPushButton* m_close;
    QPushButton* m_search;
};

} // namespace quor
