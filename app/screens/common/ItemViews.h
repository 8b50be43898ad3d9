#pragma once

#include <QPoint>

class QAbstractScrollArea;
class QColor;
class QMenu;
class QPainter;
class QRect;
class QString;

namespace brimvale {

// Lets a list or table lie on the screen's backdrop: no frame, no viewport fill, a clear base.
void clearViewBackground(QAbstractScrollArea* view);

// A name (body, in `ink`) over a detail line (footnote, secondary), each elided to `box`'s width
// and the pair centred in its height; the name alone when `detail` is empty.
void paintNameOverDetail(QPainter& painter, const QRect& box, const QString& name,
                         const QString& detail, Qt::TextElideMode detailElide, const QColor& ink);

// Shows a context menu at `where` and deletes it once closed; an empty menu is deleted unshown.
void popUpMenu(QMenu* menu, const QPoint& where);

} // namespace brimvale
