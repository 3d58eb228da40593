// FileBrowsing.h: what the file browser controls share: the mounted volumes
// that stand for drives, the icon and type name of an entry (by its name
// only: nothing is opened to find its type), and the texts of sizes and dates
// in the user's locale.
#pragma once

#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QVector>

namespace quor {

// Drive types of the drive list: 0 "Unknown", 1 "=======", 2 "Floppy Disk",
// 3 "Local Drive", 4 "Network Drive", 5 "CD-Rom Drive", 6 "RAM-Disk".
enum DriveType { kDriveUnknown = 0, kDriveNoRoot = 1, kDriveFloppy = 2, kDriveLocal = 3, kDriveNetwork = 4,
                 kDriveCdRom = 5, kDriveRamDisk = 6 };

struct Volume {
    QString root;          // mount point, ending in "/"
    QString name;          // the volume's name, or its mount point
    int type = kDriveLocal;
    qint64 total = -1;     // bytes; -1 when it cannot be asked
    qint64 free = -1;
};

// The real file systems mounted now (the kernel's pseudo ones left out),
// sorted by mount point; "/" first.
QVector<Volume> MountedVolumes();
// The drive type of a file system type name: tmpfs and ramfs RAM-Disk;
// network file systems Network Drive; iso9660 and udf CD-Rom Drive; others
// Local Drive.
int DriveTypeOf(const QString& fileSystemType);
QString DriveTypeName(int type);
// The volume holding `path` (longest mount point that is a prefix), or the first.
Volume VolumeOf(const QString& path, const QVector<Volume>& volumes);

// A folder path with a final "/".
QString WithSlash(const QString& path);
// The parent folder of a folder path (with its final "/"); empty for "/".
QString ParentFolder(const QString& folder);

QIcon FolderIcon(bool open = false);
QIcon DriveIcon(int type);
// By the name's extension (a device, FIFO or socket is never opened).
QIcon FileIcon(const QString& name);
// "Folder" for a folder; else the type of the extension, by its name.
QString FileTypeName(const QString& name, bool folder);

// Size column text (FileSizeText) and drive size text, with the locale's
// decimal separator.
QString SizeText(qint64 bytes);
QString DriveSize(qint64 bytes);
// The local date in the user's short format, two blanks, the time without seconds.
QString DateText(const QDateTime& when);

} // namespace quor
