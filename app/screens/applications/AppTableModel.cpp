/*
 * Exposes the inventory's visible applications as a four-column table and paints the Name cells. A
 * change of apps, filter or search, or a sort call, runs refresh. refresh copies visibleApps,
 * sorts it by key_ and ascending_, and resets the whole model. data answers the display roles per
 * column, plus the path, icon and version roles that AppNameDelegate reads back when painting.
 * Icon lookups that finish later only mark the Name column changed for iconRole.
 */
#include "screens/applications/AppTableModel.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "models/DisplayText.h"
#include "models/modules/ApplicationsInventory.h"
#include "screens/applications/AppTexts.h"
#include "screens/common/AppIcons.h"

#include <QApplication>
#include <QPainter>

namespace brimvale {

namespace type = metrics::type;

AppTableModel::AppTableModel(ApplicationsInventory& inventory, QObject* parent)
    : QAbstractTableModel(parent), inventory_(inventory) {
    for (const auto signal :
         {&ApplicationsInventory::appsChanged, &ApplicationsInventory::filterChanged,
          &ApplicationsInventory::searchChanged}) {
        connect(&inventory_, signal, this, &AppTableModel::refresh);
    }
    // Icons come as their lookups end: the Name cells draw them then.
    connect(&AppIcons::shared(), &AppIcons::found, this, [this] {
        // Skipped when empty, because rowCount() - 1 would give an invalid index of -1.
        if (!rows_.empty()) {
            // Spans every row of the Name column, for iconRole only, so the views repaint the
            // icons without refetching other data.
            emit dataChanged(index(0, name), index(rowCount() - 1, name), {iconRole});
        }
    });
    refresh();
}

void AppTableModel::refresh() {
    // A full reset, not row moves, so every index taken before refresh becomes invalid.
    beginResetModel();
    rows_ = inventory_.visibleApps();
    sortApps(rows_, key_, ascending_);
    endResetModel();
}

int AppTableModel::rowCount(const QModelIndex& parent) const {
    // Flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AppTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant AppTableModel::data(const QModelIndex& index, int role) const {
    // Rows past the end give an empty value. Columns beyond size fall through to the default font.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto& app = rows_[static_cast<std::size_t>(index.row())];
    // The path and icon roles are answered for every column, before the per-column switch.
    if (role == pathRole) {
        return QByteArray::fromStdString(app.url);
    }
    if (role == iconRole) {
        return AppIcons::of(app);
    }
    switch (index.column()) {
    case name:
        if (role == Qt::DisplayRole) {
            return QString::fromStdString(app.name);
        }
        if (role == versionRole) {
            return QString::fromStdString(app.version);
        }
        break;
    case lastOpened:
        if (role == Qt::DisplayRole) {
            return apptexts::lastOpened(app, std::chrono::system_clock::now());
        }
        // Applications the inventory judges stale show their date in amber; others show it in the
        // secondary color.
        if (role == Qt::ForegroundRole) {
            // Read from the settings each time the cell is drawn; Apple's own count too.
            return inventory_.isStale(app) ? palette::amberText.resolve()
                                           : palette::secondaryForeground();
        }
        break;
    case source:
        if (role == Qt::DisplayRole) {
            return apptexts::source(app);
        }
        if (role == Qt::ForegroundRole) {
            return palette::secondaryForeground();
        }
        break;
    case size:
        if (role == Qt::DisplayRole) {
            return sizeText(app.size);
        }
        // Right-aligned, with monospaced digits, so sizes line up by their digits.
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (role == Qt::FontRole) {
            return Fonts::monospacedDigits(type::body, QFont::DemiBold);
        }
        break;
    default:
        break;
    }
    // Every other cell gets the body font. Size returned its own font earlier, so it never reaches
    // here for FontRole.
    if (role == Qt::FontRole) {
        return Fonts::system(type::body);
    }
    return {};
}

QVariant AppTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers have text; vertical headers and other roles get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case name:
        return tr("Name");
    case lastOpened:
        return tr("Last opened");
    case source:
        return tr("Source");
    case size:
        return tr("Size");
    default:
        return {};
    }
}

void AppTableModel::sort(int column, Qt::SortOrder order) {
    // Unsortable columns are ignored, leaving the current key and order as they were.
    if (!sortable(column)) {
        return;
    }
    // Only Name and Size pass sortable, so any column other than name means size.
    key_ = column == name ? AppSortKey::name : AppSortKey::size;
    ascending_ = order == Qt::AscendingOrder;
    refresh();
}

std::optional<int> AppTableModel::rowOf(const std::string& path) const {
    // Linear scan that returns the first row whose url matches exactly.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].url == path) {
            return static_cast<int>(row);
        }
    }
    return std::nullopt;
}

void AppNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The cell's background (selection included) as the style draws it, without its text.
    QStyleOptionViewItem base = option;
    // initStyleOption fills in the cell's state from the index. PE_PanelItemViewItem draws only
    // the panel and selection, not the text.
    initStyleOption(&base, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, widget);
    painter->save();
    // The cell is inset 6 pixels on the left and 4 on the right.
    const QRect cell = option.rect.adjusted(6, 0, -4, 0);
    const int iconSide = 22;
    // Centers the icon vertically: a cell with center y = 18 puts the 22-pixel box's top at 18 -
    // 11 = 7.
    const QRect iconBox(cell.left(), cell.center().y() - iconSide / 2, iconSide, iconSide);
    painter->drawPixmap(
        iconBox, AppIcons::pixmap(index.data(AppTableModel::iconRole).value<QIcon>(),
                                  index.data(AppTableModel::pathRole).toByteArray().toStdString(),
                                  iconSide, painter->device()->devicePixelRatioF()));
    const QRect text = cell.adjusted(iconSide + 8, 0, 0, 0);
    const QFont nameFont = Fonts::system(type::body);
    const QFont versionFont = Fonts::system(type::footnote);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int versionHeight = QFontMetrics(versionFont).height();
    // Centers the two lines as one block. With center y = 18, a name 17 high and a version 14
    // high, top = 18 - 31/2 = 18 - 15 = 3.
    const int top = text.center().y() - (nameHeight + versionHeight) / 2;
    const bool selected = option.state & QStyle::State_Selected;
    painter->setFont(nameFont);
    // In a selected row both lines use HighlightedText. Otherwise the name uses Text and the
    // version the secondary color.
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::Text));
    const QRect nameBox(text.left(), top, text.width(), nameHeight);
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight,
                                                        nameBox.width()));
    painter->setFont(versionFont);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : palette::secondaryForeground());
    painter->drawText(QRect(text.left(), top + nameHeight, text.width(), versionHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(versionFont)
                          .elidedText(index.data(AppTableModel::versionRole).toString(),
                                      Qt::ElideRight, text.width()));
    // Restores the pen and font saved above, so later cells start from the painter's earlier
    // state.
    painter->restore();
}

QSize AppNameDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // A fixed 200 by 36, whatever the name or version, so every row has the same height.
    return {200, 36};
}

} // namespace brimvale
