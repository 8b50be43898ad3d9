/*
 * Puts a JunkItemTableModel into a CheckTableView and paints every cell itself. The view calls
 * paintCell with a column and a source index, which is an index into the model's items and not the
 * row shown. The view's context-menu and open signals both end in reveal_, so a replaced reveal
 * function catches every way of showing an item. The icon cache is emptied whenever the items are
 * replaced.
 */
#include "cleanup/JunkItemTable.h"

#include "cleanup/JunkItemTableModel.h"
#include "common/CheckTableView.h"
#include "common/ItemViews.h"
#include "common/RevealAvailability.h"
#include "design/results/SafetyBadge.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"
#include "models/PathTexts.h"
#include "models/Reveal.h"

#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace type = metrics::type;

namespace {

// A row 36 high centres an 18-pixel icon with 8 pixels above it and 10 below, since
// QRect::center() rounds down. Cells keep 6 pixels of padding on the left and right only.
constexpr int rowHeight = 36;
constexpr int iconSide = 18;
constexpr int cellPadding = 6;

} // namespace

JunkItemTable::JunkItemTable(CleanupModel& cleanup,
                             std::shared_ptr<const std::vector<ferrow::JunkItem>> items,
                             QWidget* parent)
    : QWidget(parent), model_(new JunkItemTableModel(cleanup, std::move(items))),
      view_(new CheckTableView(model_, rowHeight)),
      reveal_([](const std::string& path) { revealItem(path); }), icons_(iconSide) {
    // The view fills the widget with no margins of its own.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
    view_->setAccessibleName(tr("Files"));
    // Cells are drawn by paintCell, which needs the source index to reach the item whatever sort
    // is applied.
    view_->setCellPainter([this](QPainter& painter, const QStyleOptionViewItem& option, int cell,
                                 int source) { paintCell(painter, option, cell, source); });
    connect(view_, &CheckTableView::contextMenuRequested, this,
            [this](const QList<int>& rows, const QPoint& where) {
                // The menu deletes itself once it closes. An empty one, made when no rows are
                // given, is never shown and so would never close, so it is deleted here instead.
                QMenu* menu = contextMenu(rows);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                if (menu->isEmpty()) {
                    menu->deleteLater();
                    return;
                }
                menu->popup(where);
            });
    // Return or a double click reveals the item through reveal_, the same path the menu's action
    // takes.
    connect(view_, &CheckTableView::openRequested, this,
            [this](int source) { reveal_(model_->item(source).url); });
}

void JunkItemTable::setItems(std::shared_ptr<const std::vector<ferrow::JunkItem>> items) {
    // The cached icons go with the old items before the new ones are shown.
    icons_.clear();
    model_->setItems(std::move(items));
}

QMenu* JunkItemTable::contextMenu(const QList<int>& sourceRows) {
    auto* menu = new QMenu(this);
    // Only the first given row's path is offered, even when several rows are chosen. The path is
    // copied into the action, so it does not depend on the items still being there when the action
    // is chosen.
    if (!sourceRows.isEmpty()) {
        const std::string path = model_->item(sourceRows.front()).url;
        showRevealAvailability(
            *menu, *menu->addAction(tr("Show in Folder"), this, [this, path] { reveal_(path); }));
    }
    return menu;
}

void JunkItemTable::paintCell(QPainter& painter, const QStyleOptionViewItem& option, int column,
                              int source) {
    const ferrow::JunkItem& item = model_->item(source);
    // The padding narrows the cell sideways only; text and icons are centred in the full row
    // height.
    const QRect cell = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    const QColor ink = TextView::inheritedColor(this);
    switch (column) {
    case JunkItemTableModel::name: {
        // The icon sits at the padded left edge, centred on the row: for a 36-high row at y 0,
        // center().y() is 17, so the icon spans y 8 to 25.
        const QRect icon(cell.left(), cell.center().y() - iconSide / 2, iconSide, iconSide);
        painter.drawPixmap(icon, icons_.pixmap(item.url, devicePixelRatioF()));
        // icon.right() is the icon's last pixel, so +1 reaches the pixel after it and +8 adds the
        // gap: the text starts 26 pixels from the padded left edge.
        const int textLeft = icon.right() + 1 + 8;
        const QRect text(textLeft, cell.top(), cell.right() - textLeft, cell.height());
        paintNameOverDetail(painter, text, pathtexts::shown(item.name),
                            pathtexts::shown(item.detail), Qt::ElideMiddle, ink);
        break;
    }
    case JunkItemTableModel::modified: {
        const QFont font = Fonts::system(type::body);
        painter.setFont(font);
        painter.setPen(palette::secondaryForeground());
        // The relative date is elided on the right to fit the cell's width.
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(JunkItemTableModel::modifiedText(item),
                                                       Qt::ElideRight, cell.width()));
        break;
    }
    case JunkItemTableModel::safety: {
        // The badge is made at the painting device's pixel ratio. Its device-independent size is
        // what centres it vertically, and the extra 0.5 rounds that position.
        const QPixmap badge =
            SafetyBadge::pixmap(item.safety, painter.device()->devicePixelRatioF());
        const QSizeF size = badge.deviceIndependentSize();
        painter.drawPixmap(QPointF(cell.left(), cell.center().y() - size.height() / 2 + 0.5),
                           badge);
        break;
    }
    case JunkItemTableModel::size: {
        // Digits of equal width keep the right-aligned sizes lined up from row to row.
        painter.setFont(Fonts::monospacedDigits(type::callout, QFont::DemiBold));
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, sizeText(item.size));
        break;
    }
    default:
        break;
    }
}

} // namespace brimvale
