#include "gui/shell/files/TPathDialog.h"

#include <QDir>
#include <QFileDialog>

namespace quor {

std::function<int(QFileDialog&)> TPathDialog::RunBrowser;

bool TPathDialog::Execute()
{
    QFileDialog browser(m_owner);
    browser.setWindowTitle((Options & pfStatusText) && !StatusText.isEmpty() ? StatusText : QStringLiteral("Browse"));
    browser.setFileMode(QFileDialog::Directory);
    // Qt's own browser, so that it behaves the same everywhere; links to
    // folders are shown as they are, not resolved.
    browser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    browser.setDirectory(Directory.isEmpty() ? QDir::homePath() : Directory);
    const int result = RunBrowser ? RunBrowser(browser) : browser.exec();
    if (result != QDialog::Accepted || browser.selectedFiles().isEmpty())
        return false;
    Directory = browser.selectedFiles().front();
    return true;
}

} // namespace quor
