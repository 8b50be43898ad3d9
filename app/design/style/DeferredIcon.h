#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

namespace brimvale {

// An icon made the first time any of its pixmaps is asked for, by `make`, once for the icon and
// all its copies. A window that is never shown (or an icon that is never painted) costs nothing.
// `sizes`, when given, answers which sizes the icon has without making it.
QIcon deferredIcon(std::function<QIcon()> make, QList<QSize> sizes = {});

} // namespace brimvale
