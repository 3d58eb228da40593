// MarkerIcons.h: the program's own marker icons (resources/icons, drawn by
// tools/make-icons), loaded once and kept.
#pragma once

#include <QPixmap>

#include <string_view>

namespace quor {

// The icon of that name (see kMarkerIconNames); a null pixmap for an unknown name.
QPixmap MarkerIcon(std::string_view name);

} // namespace quor
