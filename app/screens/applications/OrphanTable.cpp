/*
 * Shows the orphan groups through a CheckTableView over an OrphanTableModel and paints the cells
 * itself: the name over the file kinds, a safety badge, and the size aligned right. Both the
 * context menu and an open request end in ApplicationsRemovals::reveal. The cell painter, the menu
 * and the open handler all receive source-row indexes, which model_->group resolves.
 */
#include "screens/applications/OrphanTable.h"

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
#include "models/modules/ApplicationsRemovals.h"
#include "screens/applications/OrphanTableModel.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace type = metrics::type;

namespace {

// The fixed row height is handed to the view. Painted cells are inset on the left and right by
// cellPadding.
constexpr int rowHeight = 40;
constexpr int cellPadding = 6;

} // namespace

OrphanTable::OrphanTable(ApplicationsRemovals& removals, QWidget* parent)
    : QWidget(parent), removals_(removals), model_(new OrphanTableModel(removals)),
      view_(new CheckTableView(model_, rowHeight)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
    view_->setAccessibleName(tr("Leftovers"));
    view_->setCellPainter([this](QPainter& painter, const QStyleOptionViewItem& option, int cell,
                                 int source) { paintCell(painter, option, cell, source); });
    connect(view_, &CheckTableView::contextMenuRequested, this,
            [this](const QList<int>& rows, const QPoint& where) {
                popUpMenu(contextMenu(rows), where);
            });
    connect(view_, &CheckTableView::openRequested, this, [this](int source) {
        // A group without items is ignored. Otherwise only its first file is revealed.
        const auto& items = model_->group(source).items;
        if (!items.empty()) {
            removals_.reveal(items.front().url);
        }
    });
}

QMenu* OrphanTable::contextMenu(const QList<int>& sourceRows) {
    auto* menu = new QMenu(this);
    // Only the first of the requested rows adds actions, one per file in it. An empty list leaves
    // the menu empty.
    if (!sourceRows.isEmpty()) {
        for (const auto& item : model_->group(sourceRows.front()).items) {
            showRevealAvailability(
                *menu,
                *menu->addAction(QCoreApplication::translate("OrphansPane", "Show %1 in Folder")
                                     .arg(QString::fromStdString(item.kind)),
                                 this, [this, path = item.url] { removals_.reveal(path); }));
        }
    }
    return menu;
}

void OrphanTable::paintCell(QPainter& painter, const QStyleOptionViewItem& option, int column,
                            int source) {
    const auto& group = model_->group(source);
    const QRect cell = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    // The ink is the inherited text colour, so the painted name and size match the surrounding
    // text.
    const QColor ink = TextView::inheritedColor(this);
    switch (column) {
    case OrphanTableModel::name:
        paintNameOverDetail(painter, cell, pathtexts::shown(group.id),
                            OrphanTableModel::kindsText(group), Qt::ElideRight, ink);
        break;
    case OrphanTableModel::safety: {
        const QPixmap badge =
            SafetyBadge::pixmap(group.safety(), painter.device()->devicePixelRatioF());
        const QSizeF size = badge.deviceIndependentSize();
        painter.drawPixmap(QPointF(cell.left(), cell.center().y() - size.height() / 2 + 0.5),
                           badge);
        break;
    }
    case OrphanTableModel::size:
        painter.setFont(Fonts::monospacedDigits(type::body, QFont::DemiBold));
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, sizeText(group.size()));
        break;
    // Any other column, such as the untitled first one, gets nothing painted here.
    default:
        break;
    }
}

} // namespace brimvale
