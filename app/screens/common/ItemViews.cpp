/*
 * Helpers for the screens' list and table views: clearing a view's background, painting a name
 * over a detail line, and showing a context menu that deletes itself.
 */
#include "common/ItemViews.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace brimvale {

void clearViewBackground(QAbstractScrollArea* view) {
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    QPalette clear = view->palette();
    // A transparent Base leaves nothing painted under the cells, so the backdrop shows through.
    clear.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(clear);
}

void paintNameOverDetail(QPainter& painter, const QRect& box, const QString& name,
                         const QString& detail, Qt::TextElideMode detailElide, const QColor& ink) {
    const QFont nameFont = Fonts::system(metrics::type::body);
    const QFont detailFont = Fonts::system(metrics::type::footnote);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics detailMetrics(detailFont);
    const bool hasDetail = !detail.isEmpty();
    const int block = nameMetrics.height() + (hasDetail ? detailMetrics.height() : 0);
    // Centres the two-line block, nudged down one pixel: box centre 20 with a 16 pixel name and a
    // 14 pixel detail gives 20 - 15 + 1 = 6.
    const int top = box.center().y() - block / 2 + 1;
    painter.setFont(nameFont);
    painter.setPen(ink);
    painter.drawText(QRect(box.left(), top, box.width(), nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(name, Qt::ElideRight, box.width()));
    if (hasDetail) {
        painter.setFont(detailFont);
        // The detail is drawn in the secondary foreground, not in `ink`.
        painter.setPen(palette::secondaryForeground());
        painter.drawText(
            QRect(box.left(), top + nameMetrics.height(), box.width(), detailMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            detailMetrics.elidedText(detail, detailElide, box.width()));
    }
}

void popUpMenu(QMenu* menu, const QPoint& where) {
    if (menu->isEmpty()) {
        // deleteLater rather than delete, so the menu is not freed while a caller on the stack may
        // still touch it.
        menu->deleteLater();
        return;
    }
    // popup does not block, so the menu frees itself only through WA_DeleteOnClose when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(where);
}

} // namespace brimvale
