// TPathDialog.h: the folder chooser: a folder browser titled with StatusText,
// starting at Directory; when the user confirms, Directory is the folder
// chosen. Only folders of the file system can be chosen.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace quor {

enum TPathFlag : unsigned {
    pfBrowseForComputer = 0x01,
    pfBrowseForPrinter = 0x02,
    pfDontGoBelowDomain = 0x04,
    pfReturnFSancestors = 0x08,
    pfReturnOnlyFSDirs = 0x10,
    pfStatusText = 0x20,
};

class TPathDialog {
public:
    explicit TPathDialog(QWidget* owner = nullptr) : m_owner(owner) {}

    unsigned Options = pfReturnOnlyFSDirs | pfStatusText;
    QString StatusText;
    QString Directory;

    // True when a folder was chosen (then in Directory).
    bool Execute();

    // Tests run the browser here instead of showing it; it returns the
    // dialog's result (QDialog::Accepted or Rejected).
    static std::function<int(QFileDialog&)> RunBrowser;

private:
    QWidget* m_owner;
};

} // namespace quor
