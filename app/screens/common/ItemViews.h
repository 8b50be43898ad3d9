#pragma once

#include <QPoint>

class QAbstractScrollArea;
class QMenu;

namespace brimvale {

// Lets a list or table lie on the screen's backdrop: no frame, no viewport fill, a clear base.
void clearViewBackground(QAbstractScrollArea* view);

// Shows a context menu at `where` and deletes it once closed; an empty menu is deleted unshown.
void popUpMenu(QMenu* menu, const QPoint& where);

} // namespace brimvale
