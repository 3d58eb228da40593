/*
 * Helpers for browsing files: listing mounted volumes and classifying them by file-system type,
 * finding the volume a path is on, slash handling for folders, icons, type names, and
 * locale-formatted sizes and dates. Volume roots always end in '/', which lets VolumeOf match a
 * path by prefix and take the longest root. Sizes use the first character of the locale's decimal
 * point.
 */
#include "gui/shell/files/FileBrowsing.h"

#include "core/shell/FileTexts.h"
#include "core/shell/PseudoFileSystems.h"
#include "gui/model/FileTypeIcons.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QMimeDatabase>
#include <QStorageInfo>

#include <algorithm>

namespace quor {

namespace {

char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // toLatin1 gives 0 for a character outside Latin-1, and that case falls back to '.' too.
    const char c = point.isEmpty() ? '.' : point.at(0).toLatin1();
    return c ? c : '.';
}

} // namespace

// Compared after lower-casing, e.g. "NFS4" counts as network and "ext4" as local; any type not
// listed is local.
int DriveTypeOf(const QString& fileSystemType)
{
    const QString t = fileSystemType.toLower();
    if (t == QLatin1String("tmpfs") || t == QLatin1String("ramfs"))
        return kDriveRamDisk;
    if (t == QLatin1String("iso9660") || t == QLatin1String("udf"))
        return kDriveCdRom;
    static const char* const network[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                          "glusterfs", "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "fuse.rclone",
                                          "fuse.glusterfs", "lustre", "gfs2", "ocfs2"};
    for (const char* n : network)
        if (t == QLatin1String(n))
            return kDriveNetwork;
    return kDriveLocal;
}

QString DriveTypeName(int type)
{
    static const char* const names[] = {"Unknown", "=======", "Floppy Disk", "Local Drive", "Network Drive",
                                        "CD-Rom Drive", "RAM-Disk"};
    // A type outside 0..6 uses the first name.
    return QString::fromLatin1(type >= 0 && type <= 6 ? names[type] : names[0]);
}

QVector<Volume> MountedVolumes()
{
    QVector<Volume> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are skipped.
        if (!s.isValid() || !s.isReady())
            continue;
        const QString type = QString::fromLatin1(s.fileSystemType());
        if (PseudoFileSystems::IsPseudoType(type.toStdString()))
            continue;
        // A file bound over a file (containers do this) is no drive.
        if (!QFileInfo(s.rootPath()).isDir())
            continue;
        Volume v;
        // Roots get a trailing slash so they compare and match paths by prefix consistently.
        v.root = WithSlash(s.rootPath());
        // A root listed twice keeps only its first entry.
        if (std::any_of(out.begin(), out.end(), [&](const Volume& o) { return o.root == v.root; }))
            continue;
        v.name = s.displayName().isEmpty() ? v.root : s.displayName();
        v.type = DriveTypeOf(type);
        v.total = s.bytesTotal();
        v.free = s.bytesAvailable();
        out.push_back(v);
    }
    std::sort(out.begin(), out.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return out;
}

// The longest root that prefixes the path wins, e.g. "/home/a" with roots "/" and "/home/" gives
// "/home/". With no match, it falls back to the first volume, or to a bare "/" volume if there are
// none.
Volume VolumeOf(const QString& path, const QVector<Volume>& volumes)
{
    const QString p = WithSlash(path);
    const Volume* best = nullptr;
    for (const Volume& v : volumes)
        if (p.startsWith(v.root) && (!best || v.root.size() > best->root.size()))
            best = &v;
    if (best)
        return *best;
    Volume root;
    root.root = QStringLiteral("/");
    root.name = root.root;
    return volumes.isEmpty() ? root : volumes.front();
}

QString WithSlash(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// Trailing slashes are removed except for a lone "/", and the result ends in '/': "/a/b/" gives
// "/a/" and "/a" gives "/". The root and an empty path have no parent and give an empty string.
QString ParentFolder(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f == QLatin1String("/") || f.isEmpty())
        return {};
    const int slash = f.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : f.left(slash + 1);
}

QIcon FolderIcon(bool open)
{
    // Cached in statics; the open icon comes from the theme and falls back to the closed one.
    static const QIcon closed = QFileIconProvider().icon(QFileIconProvider::Folder);
    if (!open)
        return closed;
    static const QIcon opened = QIcon::fromTheme(QStringLiteral("folder-open"), closed);
    return opened;
}

QIcon DriveIcon(int type)
{
    // Only network volumes have their own icon; CD-ROM, RAM disk and all other types use the drive
    // icon.
    QFileIconProvider provider;
    switch (type) {
    case kDriveNetwork:
        return provider.icon(QFileIconProvider::Network);
    case kDriveCdRom:
    case kDriveRamDisk:
    default:
        return provider.icon(QFileIconProvider::Drive);
    }
}

// An empty name is replaced by "x", so FileTypeIcon always gets a name.
QIcon FileIcon(const QString& name) { return FileTypeIcon(name.isEmpty() ? QStringLiteral("x") : name); }

QString FileTypeName(const QString& name, bool folder)
{
    if (folder)
        return QStringLiteral("Folder");
    static QMimeDatabase db;
    // Matched by name only, without reading the file; an unknown extension gives the default type
    // and the text "File".
    const QMimeType mime = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return mime.isDefault() ? QStringLiteral("File") : mime.comment();
}

QString SizeText(qint64 bytes)
{
    // A negative size is shown as 0.
    return QString::fromStdString(FileSizeText(static_cast<std::uint64_t>(std::max<qint64>(0, bytes)), DecimalSeparator()));
}

QString DriveSize(qint64 bytes)
{
    // A negative size, meaning unknown, gives empty text.
    if (bytes < 0)
        return {};
    return QString::fromStdString(DriveSizeText(static_cast<std::uint64_t>(bytes), DecimalSeparator()));
}

QString DateText(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const QLocale locale;
    // Some locales' short time format has seconds; the column never shows them.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // Removes ":ss", ".ss" or ".s", e.g. "HH:mm:ss" becomes "HH:mm".
    timeFormat.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(local.time(), timeFormat);
}

} // namespace quor
