// TFftp.h: the FTP publish dialog. Mode 0 publishes the exported hypertext
// (mode 1 the current page), sending the checked items of the list of files
// and the version file; mode 2 copies hypertext files between a local folder
// and the server; mode 3 only edits the named server configurations, which
// live in the settings under "ftpnet".
//
// Transfers run on the workers of the progress strips; the dialog stays
// live, its transfer buttons disabled while one runs.
#pragma once

#include "core/network/PublishPlan.h"
#include "core/shell/NetworkSettings.h"
#include "gui/shell/QuorDialog.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeView;

namespace quor {

class IMessages;
class ISettingsStore;
class TUVAListHtmlToTx;
class TUVAtoHtml;
class TZuFTPComboBox;
class TZuFTPlistView;
class TZuFtpTxRxBar;

class TFftp : public QuorDialog {
    Q_OBJECT
public:
    enum Mode { kPublishHypertext = 0, kPublishPage = 1, kTransferFile = 2, kConfigurations = 3 };

    explicit TFftp(QWidget* parent = nullptr);
    ~TFftp() override;

    // Before showing: the mode, the HTML converter whose ExportPath holds the
    // export (its hypertext is the one published), the resources the export
    // used and the pages to list (mode 1), where messages go.
    void Setup(int mode, TUVAtoHtml* conv, const std::vector<ObjectRef>& resources,
               const std::vector<int>& pages, IMessages* messages);
    // Saves the hypertext when the dialog asks to (the main window's save); true on success.
    std::function<bool()> SaveHypertext;
    // Asks for a text (configuration names); nullopt when cancelled. An input box unless replaced.
    std::function<std::optional<std::string>(const std::string& title, const std::string& prompt)> AskText;

    // --- commands ---
    void Connect();                 // give the server to the connection and open BaseDir
    void Publish();                 // mode 0/1
    void ToggleAll();               // "&All" / "None"
    void SelectModified();          // "&Modified"
    void ReadRevision();            // the revision on the server, then the automatic selection
    void ApplySettings();
    void AddConfiguration();
    void RenameConfiguration();
    void ChooseConfiguration(int index);
    void SendFiles();               // "publish >"
    void GetFiles();                // "< get"
    void SendHypertext();           // "Publish" of the transfer page

    // --- state ---
    int Mode() const { return m_mode; }
    int PublishedRevision() const { return m_publishedRevision; }
    int CurrentConfiguration() const { return m_current; }
    QString StatusText() const;
    QString DetailText() const;
    TUVAListHtmlToTx* FileList() const { return m_list; }
    TZuFtpTxRxBar* Bar(int i) const { return i == 0 ? m_bar : m_bar2; }
    TZuFTPlistView* RemoteView(int i) const { return i == 0 ? m_remote : m_remote2; }
    QLineEdit* PasswordField() const { return m_password; }
    QLabel* EncryptionLabel() const { return m_encryption; }
    QLabel* RevisionLabel() const { return m_revision; }
    QTabWidget* Pages() const { return m_pages; }
    void SetLocalFolder(const QString& folder);
    QTreeView* LocalView() const { return m_local; }
    // The configuration's fields as shown.
    FtpConfiguration ShownConfiguration() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildPublishPage(QWidget* page);
    void BuildTransferPage(QWidget* page);
    void BuildSettingsPage(QWidget* page);
    void FillChooser();
    void LoadConfiguration();
    void SaveConfiguration();
    void ShowConfiguration(const FtpConfiguration& c);
    void GiveServer(TZuFtpTxRxBar* bar);
    void RefreshMainPage();
    void RefreshEncryption();
    void SetStatus(const QString& text, const QString& detail = {});
    void EnableButtons(bool on);
    std::vector<PublishItem> ItemsOfList() const;
    bool CheckConnection(TZuFtpTxRxBar* bar);
    bool CloseAllowed();
    ISettingsStore& Settings() const;
    IMessages& Messages() const;

    int m_mode = kPublishHypertext;
    int m_current = 0;
    int m_publishedRevision = -1;
    bool m_guard = false;
    bool m_shown = false;
    bool m_connecting = false;
    bool m_allTag = false;
    bool m_revisionAfterReload = false;
    bool m_loaded = false;   // the fields show configuration m_current
    TUVAtoHtml* m_conv = nullptr;
    IMessages* m_messages = nullptr;
    std::vector<int> m_pagesToShow;
    QTimer m_connectTimer;

    QLineEdit* m_password = nullptr;
    QComboBox* m_chooser = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_publishPage = nullptr;
    QWidget* m_transferPage = nullptr;
    QWidget* m_settingsPage = nullptr;
    // Publish page.
    TUVAListHtmlToTx* m_list = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_modified = nullptr;
    QCheckBox* m_autoModified = nullptr;
    QLabel* m_mainPage = nullptr;
    QLabel* m_www = nullptr;
    QLabel* m_revision = nullptr;
    QLabel* m_encryption = nullptr;
    TZuFTPlistView* m_remote = nullptr;
    TZuFTPComboBox* m_path = nullptr;
    TZuFtpTxRxBar* m_bar = nullptr;
    QPushButton* m_publish = nullptr;
    // Transfer page.
    QFileSystemModel* m_localModel = nullptr;
    QTreeView* m_local = nullptr;
    QComboBox* m_filter = nullptr;
    TZuFTPlistView* m_remote2 = nullptr;
    TZuFTPComboBox* m_path2 = nullptr;
    TZuFtpTxRxBar* m_bar2 = nullptr;
    QPushButton* m_get = nullptr;
    QPushButton* m_put = nullptr;
    QPushButton* m_publishFile = nullptr;
    // Settings page.
    QLineEdit* m_server = nullptr;
    QSpinBox* m_timeout = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_baseDir = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_wwwPath = nullptr;
    QLineEdit* m_script = nullptr;
    QPlainTextEdit* m_scriptParameters = nullptr;
    QCheckBox* m_useScript = nullptr;
    QCheckBox* m_savePass = nullptr;
    QLineEdit* m_password2 = nullptr;
    QCheckBox* m_requireTls = nullptr;
    QLineEdit* m_certSha256 = nullptr;
    QPushButton* m_apply = nullptr;
    // Below the pages.
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_detail = nullptr;
};

} // namespace quor
