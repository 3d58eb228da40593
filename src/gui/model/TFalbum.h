// TFalbum.h: the album ("Images and files album"): the hypertext's own stores
// (images, attached files, prototypes, pages, external links, image
// placements), one tab each, with search, a picture preview, adding,
// replacing, editing with another program and deleting (always through the
// delete dialog, TFcancella).
//
// Editing writes the object's content to an edit file in the working folder
// and runs the outside program on it through QProcess, the file being its one
// argument (no shell). When the program ends, or on Apply, the edit file is
// taken in (TakeEditIn); a failure is reported, never ignored. A launcher
// that hands the file on and returns at once (xdg-open) is not waited for:
// the user presses Apply once the edit is saved. Closing gives a running edit
// up; the outside program keeps running and its end is no longer heard.
#pragma once

#include "core/model/ObjectRef.h"
#include "gui/shell/QuorDialog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProcess;
class QPushButton;
class QTabWidget;

namespace quor {

class PictureStore;
class TUVAListView;
class TUVAoggetto;
class TUVAset;

class TFalbum : public QuorDialog {
    Q_OBJECT
public:
    enum Tab { kImages = 0, kFiles = 1, kPrototypes = 2, kPages = 3, kExternalLinks = 4, kAlt = 5 };

    // `pictures`, when given, is the editor's picture store (so that its
    // cache learns of replaced pictures); otherwise the album keeps its own.
    TFalbum(TUVAset& doc, PictureStore* pictures = nullptr, QWidget* parent = nullptr);
    ~TFalbum() override;

    void SetTab(int tab);
    int CurrentTab() const;
    // The object to select when the window opens (or now, when shown).
    void Preselect(ObjectRef ref);

    // The editor's side: repaint after a replaced content, and the page the
    // Edit button of the Pages tab opens. The page Add of the Pages tab makes
    // (through the link dialog) comes from AddPage; without it Add is disabled there.
    std::function<void()> OnContentChanged;
    std::function<void(ObjectRef page)> OnEditPage;
    std::function<ObjectRef()> AddPage;

    // How the album asks for a file and for the outside program; tests put
    // their own here. ChooseFile gets the dialog title and a filter in the
    // QFileDialog form; EditorFor gets the edit file and returns the program
    // (empty: none found).
    static std::function<QString(QWidget* owner, const QString& title, const QString& filter)> ChooseFile;
    static std::function<QString(const QString& editFile)> EditorFor;

    TUVAListView* List() const { return m_list; }
    // Whether the picture preview shows a picture.
    bool PreviewShowsPicture() const;
    bool Idle() const { return m_idle; }
    QString EditFile() const { return m_editFile; }
    QString StatusText() const;

    // The buttons, as a click would use them.
    void Add();
    void Replace();
    void Edit();
    void Apply();
    void Delete();
    void Search(const QString& text);

    QPushButton* AddButton() const { return m_add; }
    QPushButton* ReplaceButton() const { return m_replace; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void TabChanged(int tab);
    void RefreshPreview();
    void EnableControls(bool on);
    void EditEnded();
    void GiveUpEdit();
    bool TakeEditIn(bool removeEditFile);
    TUVAoggetto* SingleSelected(const char* noneText);
    PictureStore& Store();

    TUVAset& m_doc;
    PictureStore* m_pictures;
    std::unique_ptr<PictureStore> m_ownPictures;
    ObjectRef m_preselected = kNoRef;

    // The outside edit.
    bool m_idle = true;
    QString m_editFile;
    ObjectRef m_edited = kNoRef;
    QProcess* m_process = nullptr;
    bool m_launcher = false;

    QTabWidget* m_tabs;
    TUVAListView* m_list;
    QLineEdit* m_search;
    QLabel* m_preview;
    QCheckBox* m_pagePreview;
    QLabel* m_status;
    QPushButton* m_add;
    QPushButton* m_replace;
    QPushButton* m_edit;
    QPushButton* m_apply;
    QPushButton* m_delete;
    QPushButton* m_ok;
    QPushButton* m_close;
};

} // namespace quor
