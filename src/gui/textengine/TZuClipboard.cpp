// TZuClipboard.cpp: the shared clipboard wrapper.
#include "gui/textengine/TZuClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>

namespace quor {

TZuClipboard& TZuClipboard::Instance()
{
    // A function-local static, so the instance is made once, on first use.
    static TZuClipboard* instance = new TZuClipboard;   // lives as long as the program
    return *instance;
}

TZuClipboard::TZuClipboard()
{
    // Without a platform clipboard no connection is made, and Changed is never emitted.
    if (QClipboard* c = QApplication::clipboard())
        connect(c, &QClipboard::dataChanged, this, &TZuClipboard::Changed);
}

QString TZuClipboard::ObjectsFormat() { return QStringLiteral("application/x-quor30-objects"); }
QString TZuClipboard::PictureFormat() { return QStringLiteral("application/x-quor30-picture"); }
QString TZuClipboard::ZoneFormat() { return QStringLiteral("application/x-quor30-zone"); }
QString TZuClipboard::OriginFormat() { return QStringLiteral("application/x-quor-origin"); }

const QByteArray& TZuClipboard::RunToken()
{
    // Two random 64-bit values in hex, computed once per process. Every call in a run returns the
    // same token, while another process gets its own.
    static const QByteArray token = [] {
        QRandomGenerator* g = QRandomGenerator::system();
        return QByteArray::number(g->generate64(), 16) + QByteArray::number(g->generate64(), 16);
    }();
    return token;
}

QByteArray TZuClipboard::Mark(std::uint64_t serial)
{
    // For example, serial 42 gives "<token>:42".
    return RunToken() + ':' + QByteArray::number(static_cast<qulonglong>(serial));
}

std::uint64_t TZuClipboard::MarkedSerial(const QByteArray& mark)
{
    // The hex token holds no colon, so the first colon splits token from serial. A mark whose left
    // part differs, such as one from another process, yields 0.
    const qsizetype colon = mark.indexOf(':');
    if (colon < 0 || mark.left(colon) != RunToken())
        return 0;
    bool ok = false;
    // A serial part that is not a number, such as "abc", leaves ok false and yields 0.
    const qulonglong serial = mark.mid(colon + 1).toULongLong(&ok);
    return ok ? serial : 0;
}

std::uint64_t TZuClipboard::MarkedSerial(const QMimeData* mime, const QString& format)
{
    return mime ? MarkedSerial(Block(mime, format)) : 0;
}

void TZuClipboard::SetMimeData(QMimeData* mime)
{
    QApplication::clipboard()->setMimeData(mime);
}

const QMimeData* TZuClipboard::MimeData() const
{
    return QApplication::clipboard()->mimeData();
}

QByteArray TZuClipboard::Block(const QMimeData* mime, const QString& format)
{
    // A null mime or a missing format gives an empty array.
    if (!mime || !mime->hasFormat(format))
        return {};
    return mime->data(format);
}

bool TZuClipboard::CanPaste() const
{
    const QMimeData* mime = MimeData();
    if (!mime)
        return false;
    // True for any of the private formats, any text, an image or RTF.
    return mime->hasFormat(ObjectsFormat()) || mime->hasFormat(PictureFormat()) || mime->hasFormat(ZoneFormat()) ||
           mime->hasText() || mime->hasImage() || mime->hasFormat(QStringLiteral("text/rtf"));
}

} // namespace quor
