// MarkerIcons.cpp: icons from the program's resources.
#include "gui/composition/objects/MarkerIcons.h"

#include <QHash>
#include <QString>

// Resources compiled into a static library register only when referenced.
static void InitQuorResources() { Q_INIT_RESOURCE(quor); }

namespace quor {

QPixmap MarkerIcon(std::string_view name)
{
    static QHash<QString, QPixmap> cache;
    if (name.empty())
        return {};
    const QString key = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    InitQuorResources();
    QPixmap icon(QStringLiteral(":/icons/") + key + QStringLiteral(".png"));
    cache.insert(key, icon);
    return icon;
}

} // namespace quor
