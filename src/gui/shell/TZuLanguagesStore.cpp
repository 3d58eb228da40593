/*
 * Reads localisation texts from Qt resources built into the program and lists the windows that
 * have one. The resources are registered once before each lookup. Texts are named after the
 * lower-cased window name in a folder per language, and are converted from UTF-8 to Windows-1252
 * when read.
 */
#include "gui/shell/TZuLanguagesStore.h"

#include "core/base/Cp1252.h"

#include <QDir>
#include <QFile>

// Resources compiled into a static library register only when referenced.
static void InitQuorResources()
{
    Q_INIT_RESOURCE(quor);
}

namespace quor {

void TZuLanguagesStore::EnsureResources()
{
    // A function-local static, so the registration runs only once even with concurrent callers.
    static const bool done = [] {
        InitQuorResources();
        return true;
    }();
    (void)done;
}

std::optional<std::string> TZuLanguagesStore::LocalizationText(const QString& windowName, const QString& lang)
{
    EnsureResources();
    QFile f(QStringLiteral(":/lang/%1/%2.txt").arg(lang, windowName.toLower()));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Utf8ToCp1252(f.readAll().toStdString());
}

QStringList TZuLanguagesStore::Windows(const QString& lang)
{
    EnsureResources();
    QStringList names;
    const QDir dir(QStringLiteral(":/lang/%1").arg(lang));
    for (const QString& file : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        names << file.chopped(4).toLower();
    return names;
}

} // namespace quor
