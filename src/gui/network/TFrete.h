// TFrete.h: the network dialog of the server extensions. In publish mode it
// publishes the open hypertext into the chosen section; in get mode it
// receives a listed hypertext into a folder (and may open it); it also
// changes the user's password and edits the stored configurations
// ("quornet"). Above the pages: the password (never stored) and the
// configuration; below them: Close, the information label and the strip.
//
// Requests run on the strip's engine while the dialog stays live; its
// controls are disabled meanwhile. The dialog may be closed (or destroyed
// with its parent) during a request: the handler that waits then returns
// without touching it.
#pragma once

#include "core/shell/NetworkSettings.h"
#include "gui/shell/QuorDialog.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace quor {

class IMessages;
class ISettingsStore;
class TQuor3ComboBox;
class TQuor3ListView;
class TQuor3TxRxBar;

class TFrete : public QuorDialog {
    Q_OBJECT
public:
    enum Mode { kPublish = 0, kGet = 1, kPassword = 2, kSettings = 3 };

    explicit TFrete(QWidget* parent = nullptr);
    ~TFrete() override;

    // Before showing: the mode, the hypertext's file (the file system's name;
    // empty when untitled), its title (Windows-1252) and version, where messages go.
    void Setup(int mode, const std::string& file, const std::string& title, int version, IMessages* messages);
    // The hypertext has unsaved changes / save it (true on success).
    std::function<bool()> HypertextModified;
    std::function<bool()> SaveHypertext;
    // Opens a received hypertext in the main window ("Edit...").
    std::function<void(const std::string& path)> OpenHypertext;
    // Asks for a folder or a text; nullopt when cancelled. Dialogs unless replaced.
    std::function<std::optional<std::string>(const std::string& start)> ChooseFolder;
    std::function<std::optional<std::string>(const std::string& title, const std::string& prompt)> AskText;

    // --- commands ---
    void Publish();
    void Get(bool edit);   // "Save..." / "Edit..."
    void ChangePassword();
    void ApplySettings();
    void AddConfiguration();
    void RenameConfiguration();
    void ChooseConfiguration(int index);
    void RefreshSections();

    // --- state ---
    int Mode() const { return m_mode; }
    int CurrentConfiguration() const { return m_current; }
    QString InfoText() const;
    QString AddressText() const;
    QString CurrentText() const;
    TQuor3TxRxBar* Bar() const { return m_bar; }
    TQuor3ComboBox* Sections() const { return m_sections; }
    TQuor3ListView* List() const { return m_list; }
    QLineEdit* PasswordField() const { return m_password; }
    QLineEdit* NewPasswordField() const { return m_newPassword; }
    QLineEdit* RepeatPasswordField() const { return m_repeatPassword; }
    QTabWidget* Pages() const { return m_pages; }
    QPushButton* CloseButton() const { return m_close; }
    // The configuration as the settings page shows it.
    QuornetConfiguration ShownConfiguration() const;
    void ShowConfiguration(const QuornetConfiguration& c);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildMainPage(QWidget* page);
    void BuildPasswordPage(QWidget* page);
    void BuildSettingsPage(QWidget* page);
    void FillChooser();
    void LoadConfiguration();
    void SaveConfiguration();
    void Apply();
    void SetInfo(const QString& text);
    void EnableControls(bool on);
    bool TakePassword(const char* missing);
    bool CloseAllowed();
    ISettingsStore& Settings() const;
    IMessages& Messages() const;

    int m_mode = kPublish;
    int m_current = 0;
    bool m_guard = false;
    std::string m_file;
    std::string m_title;
    int m_version = 0;
    IMessages* m_messages = nullptr;
    QTimer m_refreshTimer;

    QLineEdit* m_password = nullptr;
    QComboBox* m_chooser = nullptr;
    QTabWidget* m_pages = nullptr;
    // Publish / get page.
    TQuor3ComboBox* m_sections = nullptr;
    TQuor3ListView* m_list = nullptr;
    QLabel* m_currentLabel = nullptr;
    QLabel* m_address = nullptr;
    QPushButton* m_publish = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_save = nullptr;
    // Password page.
    QLineEdit* m_newPassword = nullptr;
    QLineEdit* m_repeatPassword = nullptr;
    QPushButton* m_change = nullptr;
    // Settings page.
    QLineEdit* m_server = nullptr;
    QSpinBox* m_port = nullptr;
    QSpinBox* m_timeout = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_uploadFolder = nullptr;
    QLineEdit* m_templateFolder = nullptr;
    QLineEdit* m_uploadProgram = nullptr;
    QLineEdit* m_viewerProgram = nullptr;
    QCheckBox* m_https = nullptr;
    QLineEdit* m_caFile = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_apply = nullptr;
    // Below the pages.
    QPushButton* m_close = nullptr;
    QLabel* m_info = nullptr;
    TQuor3TxRxBar* m_bar = nullptr;
};

} // namespace quor
