#pragma once

#include <QPainterPath>
#include <QString>

namespace brimvale::symbolpainters {

// Whether we draw this symbol ourselves.
bool draws(const QString& name);
// The symbol in the unit square (0,0)-(1,1) with a stroke weight factor (1 = regular).
QPainterPath unitPath(const QString& name, qreal weight);

} // namespace brimvale::symbolpainters
