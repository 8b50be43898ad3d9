#include "common/ItemViews.h"

#include <QAbstractScrollArea>
#include <QMenu>

namespace brimvale {

void clearViewBackground(QAbstractScrollArea* view) {
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    QPalette clear = view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(clear);
}

void popUpMenu(QMenu* menu, const QPoint& where) {
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(where);
}

} // namespace brimvale
