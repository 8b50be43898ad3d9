/*
 * Builds the My Clutter file table: a ClutterTableModel over the files, shown by a CheckTableView
 * with 36-pixel rows whose cells this widget paints itself. The model ties each check to the
 * clutter selection. The view reports context-menu and open requests by source row, and this
 * widget maps them to files and hands them to the FileActions hooks for revealing and opening. The
 * name painter is static so that another list can draw names the same way.
 */
#include "clutter/ClutterTable.h"

#include "clutter/ClutterTableModel.h"
#include "clutter/ClutterTexts.h"
#include "common/CheckTableView.h"
#include "common/ItemViews.h"
#include "common/RevealAvailability.h"
#include "design/results/FileIcon.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/PathTexts.h"
#include "models/Reveal.h"

#include <QDesktopServices>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace type = metrics::type;

namespace {

constexpr int rowHeight = 36;
constexpr int iconSide = 18;
constexpr int cellPadding = 6;

} // namespace

FileActions FileActions::standard() {
    // Reveal goes through revealItem, and Open turns the path into a file URL for the desktop's
    // default application.
    return {[](const std::string& path) { revealItem(path); },
            [](const std::string& path) { QDesktopServices::openUrl(pathtexts::fileUrl(path)); }};
}

ClutterTable::ClutterTable(ClutterModel& clutter, std::vector<ferrow::ClutterFile> files,
                           FileActions actions, QWidget* parent)
    : QWidget(parent), model_(new ClutterTableModel(clutter, std::move(files))),
      view_(new CheckTableView(model_, rowHeight)), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_);
    view_->setAccessibleName(tr("Files"));
    // The view calls back with a column and a source row, not a sorted row, so paintCell reads the
    // file straight from the model.
    view_->setCellPainter([this](QPainter& painter, const QStyleOptionViewItem& option, int cell,
                                 int source) { paintCell(painter, option, cell, source); });
    connect(view_, &CheckTableView::contextMenuRequested, this,
            [this](const QList<int>& rows, const QPoint& where) {
                popUpMenu(contextMenu(rows), where);
            });
    connect(view_, &CheckTableView::openRequested, this,
            [this](int source) { actions_.reveal(model_->file(source).url); });
}

void ClutterTable::setFiles(std::vector<ferrow::ClutterFile> files) {
    model_->setFiles(std::move(files));
}

QMenu* ClutterTable::contextMenu(const QList<int>& sourceRows) {
    auto* menu = new QMenu(this);
    // With several rows the menu acts on the first only. With none it is still returned, but
    // empty.
    if (!sourceRows.isEmpty()) {
        const std::string path = model_->file(sourceRows.front()).url;
        // The path is copied into each action, so the menu keeps acting on that file even if the
        // table's files are replaced while it is open.
        showRevealAvailability(*menu, *menu->addAction(tr("Show in Folder"), this,
                                                       [this, path] { actions_.reveal(path); }));
        menu->addAction(tr("Open"), this, [this, path] { actions_.open(path); });
    }
    return menu;
}

void ClutterTable::paintNameCell(QPainter& painter, const QRect& cell, const std::string& path,
                                 const QPixmap& icon, const QColor& ink) {
    // The icon is centred vertically. In a 36-pixel row starting at y 0, center().y() is 17, so
    // the box spans 8 to 25.
    const QRect iconBox(cell.left(), cell.center().y() - iconSide / 2, iconSide, iconSide);
    painter.drawPixmap(iconBox, icon);
    // Text starts 8 pixels past the icon. With the cell's left at 6, the icon covers 6 to 23 and
    // the text starts at 32.
    const int textLeft = iconBox.right() + 1 + 8;
    const QRect text(textLeft, cell.top(), cell.right() - textLeft, cell.height());
    paintNameOverDetail(painter, text, cluttertexts::fileName(path), cluttertexts::folderText(path),
                        Qt::ElideMiddle, ink);
}

void ClutterTable::paintCell(QPainter& painter, const QStyleOptionViewItem& option, int column,
                             int source) {
    const ferrow::ClutterFile& file = model_->file(source);
    // Six pixels of padding on each side of every cell.
    const QRect cell = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    const QColor ink = TextView::inheritedColor(this);
    const auto secondaryText = [&](const QString& text) {
        const QFont font = Fonts::system(type::body);
        painter.setFont(font);
        painter.setPen(palette::secondaryForeground());
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(text, Qt::ElideRight, cell.width()));
    };
    switch (column) {
    case ClutterTableModel::name:
        // Icons come from a cache keyed by path, at the widget's device pixel ratio.
        paintNameCell(painter, cell, file.url, icons_.pixmap(file.url, devicePixelRatioF()), ink);
        break;
    case ClutterTableModel::kind:
        secondaryText(cluttertexts::kindTitle(file.kind()));
        break;
    case ClutterTableModel::lastOpened:
        secondaryText(cluttertexts::lastOpenedText(file));
        break;
    case ClutterTableModel::size:
        // Size is right-aligned in digits of equal width, in the inherited text colour rather than
        // the secondary one used for Kind and Last opened.
        painter.setFont(Fonts::monospacedDigits(type::body, QFont::DemiBold));
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, cluttertexts::bytes(file.size));
        break;
    // The check column and any other column fall through without painting here.
    default:
        break;
    }
}

} // namespace brimvale
