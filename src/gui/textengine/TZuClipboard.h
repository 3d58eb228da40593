// TZuClipboard.h: the program's clipboard: one shared instance over the
// platform clipboard, made on first use. It names the private formats, puts
// data on the clipboard and reads a format's whole block back (a block that
// is missing, empty or cannot be read counts as absent), says whether
// something pastable is there (following the platform's change signal), and
// marks data with this run's token, so that a drag or a clipboard block is
// known to come from this very process (never by a widget's address).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <span>

class QMimeData;

namespace quor {

class TZuClipboard : public QObject {
    Q_OBJECT
public:
    static TZuClipboard& Instance();

    // "Quor30 objects", "Quor30 picture", "Quor30 zone".
    static QString ObjectsFormat();
    static QString PictureFormat();
    static QString ZoneFormat();
    // Names the text (page working copy) data was copied from: run token and
    // the text's serial number.
    static QString OriginFormat();

    // A token chosen at random when the program starts.
    static const QByteArray& RunToken();
    // RunToken + ":" + serial, and the serial back from such a mark when it
    // was made by this run (0 otherwise: another process or no mark).
    static QByteArray Mark(std::uint64_t serial);
    static std::uint64_t MarkedSerial(const QByteArray& mark);
    // The serial mark of `mime` under `format`, read as MarkedSerial does.
    static std::uint64_t MarkedSerial(const QMimeData* mime, const QString& format);

    // Puts `mime` on the clipboard (the clipboard owns it).
    void SetMimeData(QMimeData* mime);
    // What the clipboard holds now; null when nothing.
    const QMimeData* MimeData() const;
    // The whole block of `format`; empty when absent, empty or unreadable.
    static QByteArray Block(const QMimeData* mime, const QString& format);
    static std::span<const std::uint8_t> Bytes(const QByteArray& block)
    {
        return {reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size())};
    }
    static QByteArray FromBytes(std::span<const std::uint8_t> bytes)
    {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    // Whether the clipboard holds anything a box or an image can take.
    bool CanPaste() const;

signals:
    // The clipboard's content changed (here or in another program).
    void Changed();

private:
    TZuClipboard();
};

} // namespace quor
