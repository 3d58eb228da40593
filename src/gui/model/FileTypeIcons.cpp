/*
 * Gives the icon for a file name, chosen by its extension through the MIME database and the
 * current icon theme. It falls back to the generic file icon. Results are kept in a
 * function-static map keyed by the lower-case extension, so each extension is looked up only once.
 */
#include "gui/model/FileTypeIcons.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

#include <map>

namespace quor {

namespace {

QString ExtensionOf(const QString& fileName)
{
    // A name that starts with a dot counts entirely as an extension: ".TXT" gives ".txt",
    // "a.b.PNG" gives ".png", and "README" gives an empty string.
    if (fileName.startsWith(QLatin1Char('.')))
        return fileName.toLower();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

} // namespace

QIcon FileTypeIcon(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    static std::map<QString, QIcon> cache;
    const QString ext = ExtensionOf(fileName);
    auto it = cache.find(ext);
    if (it != cache.end())
        return it->second;
    // Prefixing "x" makes a name that can only be matched by its extension.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + ext, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    cache.emplace(ext, icon);
    return icon;
}

QIcon FixedIcon(int number)
{
    Q_UNUSED(number);
    // Every number gives the same generic file icon.
    return QFileIconProvider().icon(QFileIconProvider::File);
}

} // namespace quor
