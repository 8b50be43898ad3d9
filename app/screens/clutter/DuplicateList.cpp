/*
 * Shows duplicate sets as one list: a heading row for each set, then one row per file with a check
 * box, its name and folder, its modified day, and an Original mark on the kept copy. A private
 * delegate sizes and paints both kinds of row and turns left clicks in the check band into
 * toggles. The list steers the keyboard cursor so it never rests on a heading, and maps the
 * toggle, open and menu keys to the model and the FileActions hooks. File icons are cached and
 * dropped whenever the model resets.
 */
#include "clutter/DuplicateList.h"

#include "clutter/ClutterTexts.h"
#include "clutter/DuplicateListModel.h"
#include "common/CheckMark.h"
#include "common/CheckTableView.h"
#include "common/ItemViews.h"
#include "common/RevealAvailability.h"
#include "common/RowKeys.h"
#include "design/results/FileIcon.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace brimvale {

namespace type = metrics::type;

namespace {

constexpr int iconSide = 18;

} // namespace

// Paints heading and file rows and handles clicks on checks. It reaches the list's model, icon
// cache and check area through the list pointer.
class DuplicateList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(DuplicateList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Heading and file rows have different heights, which is why the list turns off uniform
        // item sizes.
        const bool heading = list_->model_->row(index.row()).isHeading();
        return {option.rect.width(), heading ? headingHeight : fileHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const DuplicateListModel& model = *list_->model_;
        const DuplicateListModel::Row& row = model.row(index.row());
        // sideInset trims both edges of every row before anything is drawn.
        const QRect box = option.rect.adjusted(sideInset, 0, -sideInset, 0);
        const QColor ink = TextView::inheritedColor(list_);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (row.isHeading()) {
            // The heading text sits 8 pixels below the row's top.
            const QRect text = box.adjusted(0, 8, 0, 0);
            const QFont detailFont = Fonts::monospacedDigits(type::caption);
            const QString detail = model.headingDetail(row.set);
            // The detail is drawn right-aligned first. The name gets the rest of the width less a
            // 12-pixel gap and is elided at its end. For example, a 400-pixel box with a 90-pixel
            // detail leaves 298 pixels for the name.
            const int detailWidth = QFontMetrics(detailFont).horizontalAdvance(detail);
            painter->setFont(detailFont);
            painter->setPen(palette::secondaryForeground());
            painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, detail);
            const QFont nameFont = Fonts::system(type::callout, QFont::DemiBold);
            painter->setFont(nameFont);
            painter->setPen(ink);
            painter->drawText(
                text.adjusted(0, 0, -detailWidth - 12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(nameFont).elidedText(model.headingName(row.set), Qt::ElideRight,
                                                  text.width() - detailWidth - 12));
        } else {
            const ferrow::ClutterFile& file = model.file(row);
            const QRect check(box.left(), box.top(), checkWidth, box.height());
            // The check is drawn in the same box rect the table view uses, so both lists place it
            // alike.
            CheckMark::paint(*painter, CheckTableView::checkBoxRect(check), model.isChecked(row),
                             list_);
            // Trailing: the day, and "Original" before it on the kept copy.
            const QFont dateFont = Fonts::system(type::caption);
            const QString date = cluttertexts::abbreviatedDate(file.modified);
            const int dateWidth = QFontMetrics(dateFont).horizontalAdvance(date);
            painter->setFont(dateFont);
            painter->setPen(palette::secondaryForeground());
            painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, date);
            // trailing is the width used from the right: the date plus 8, then Original plus 8
            // when the row is the kept copy.
            int trailing = dateWidth + 8;
            if (model.isKeeper(row)) {
                const QFont originalFont = Fonts::system(type::footnote, QFont::DemiBold);
                const QString original = QCoreApplication::translate("DuplicateList", "Original");
                painter->setFont(originalFont);
                painter->setPen(palette::amberText.resolve());
                painter->drawText(box.adjusted(0, 0, -trailing, 0),
                                  Qt::AlignRight | Qt::AlignVCenter, original);
                trailing += QFontMetrics(originalFont).horizontalAdvance(original) + 8;
            }
            // The name starts 8 pixels after the check band and stops 8 pixels before the trailing
            // texts.
            const QRect name(check.right() + 1 + 8, box.top(),
                             box.width() - checkWidth - 8 - trailing - 8, box.height());
            ClutterTable::paintNameCell(*painter, name, file.url,
                                        list_->icons_.pixmap(file.url, list_->devicePixelRatioF()),
                                        ink);
        }
        // restore undoes the font, pen and antialiasing, so the next row starts from the view's
        // own state.
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex& index) override {
        // Only a left-button release inside a file row's check band toggles. Every other event
        // goes back to the view, so a click elsewhere still moves the cursor.
        if (event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || list_->model_->row(index.row()).isHeading() ||
            !list_->checkBoxArea(index.row()).contains(mouse->position().toPoint())) {
            return false;
        }
        list_->model_->toggle(index.row());
        return true;
    }

private:
    DuplicateList* list_;
};

DuplicateList::DuplicateList(ClutterModel& clutter, FileActions actions, QWidget* parent)
    : RowFocusView(parent), model_(new DuplicateListModel(clutter, this)),
      actions_(std::move(actions)) {
    // The view holds no item selection. The checks live in the model, and the current index alone
    // marks where keys act.
    setModel(model_);
    setAccessibleName(tr("Duplicates"));
    setItemDelegate(new Delegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    clearViewBackground(this);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = indexAt(pos);
        popUpMenu(contextMenu(index.isValid() ? index.row() : -1), viewport()->mapToGlobal(pos));
    });
    // Rows are rebuilt on reset, so the cached icons are dropped with them.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { icons_.clear(); });
}

int DuplicateList::currentRow() const {
    const QModelIndex current = currentIndex();
    // An index at or past the row count, left over from before a reset, counts as no row (-1).
    return current.isValid() && current.row() < model_->rowCount() ? current.row() : -1;
}

void DuplicateList::keyPressEvent(QKeyEvent* event) {
    const int row = currentRow();
    // Keys on a heading, or with no current row, are still accepted but do nothing, so they never
    // reach QListView.
    const bool onFile = row >= 0 && !model_->row(row).isHeading();
    switch (rowKeys::requestOf(*event)) {
    case rowKeys::Request::toggle:
        event->accept();
        if (onFile) {
            model_->toggle(row);
            rowKeys::announceCheck(*this, model_->index(row));
        }
        return;
    case rowKeys::Request::open:
        event->accept();
        // Open ignores key repeat, so holding Return reveals the file once.
        if (onFile && !event->isAutoRepeat()) {
            actions_.reveal(model_->file(model_->row(row)).url);
        }
        return;
    case rowKeys::Request::menu:
        event->accept();
        requestRowMenu();
        return;
    case rowKeys::Request::none:
        break;
    }
    // Every other key goes to QListView, which moves the cursor through moveCursor.
    QListView::keyPressEvent(event);
}

QModelIndex DuplicateList::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    // A page is as many file-row heights as fit in the viewport, at least one.
    const int page = std::max(1, viewport()->height() / fileHeight);
    // movedRow is told which rows may hold the cursor, so headings are skipped in every direction.
    const int row = rowKeys::movedRow(moveOf(action), currentRow(), model_->rowCount(), page,
                                      [this](int at) { return !model_->row(at).isHeading(); });
    return row < 0 ? QModelIndex() : model_->index(row);
}

void DuplicateList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // A heading is no place to stand: its first file is.
    if (current.isValid() && model_->row(current.row()).isHeading()) {
        const int file =
            rowKeys::movedRow(rowKeys::Move::down, current.row(), model_->rowCount(), 1,
                              [this](int at) { return !model_->row(at).isHeading(); });
        // If no file follows, or movedRow gives back the heading itself, the heading stays
        // current.
        if (file >= 0 && file != current.row()) {
            // NoUpdate moves the cursor without touching the selection. This call fires
            // currentChanged again with the file row, and that call reaches the base class.
            selectionModel()->setCurrentIndex(model_->index(file), QItemSelectionModel::NoUpdate);
            return;
        }
    }
    RowFocusView::currentChanged(current, previous);
}

QRect DuplicateList::currentRowRect() const {
    const int row = currentRow();
    // There is no focus ring on a heading or when no row is current.
    if (row < 0 || model_->row(row).isHeading()) {
        return {};
    }
    constexpr int ringOutset = 8;
    // The ring reaches 8 pixels outside the inset box on each side.
    return visualRect(model_->index(row))
        .adjusted(sideInset - ringOutset, 0, -(sideInset - ringOutset), 0);
}

void DuplicateList::requestRowMenu() {
    // The keyboard menu opens at a point taken from the current row's ring. With no current row,
    // contextMenu gets -1 and the menu is empty.
    popUpMenu(contextMenu(currentRow()), rowKeys::menuPoint(*this, currentRowRect()));
}

QRect DuplicateList::checkBoxArea(int row) const {
    const QRect rect = visualRect(model_->index(row));
    // The check band is checkWidth pixels wide after the inset and as tall as the row, the same
    // band the delegate paints the check in.
    return {rect.left() + sideInset, rect.top(), checkWidth, rect.height()};
}

QMenu* DuplicateList::contextMenu(int row) {
    auto* menu = new QMenu(this);
    // The bounds are checked here because a click on empty space passes -1, and the current row
    // may be a heading.
    if (row >= 0 && row < model_->rowCount() && !model_->row(row).isHeading()) {
        const std::string path = model_->file(model_->row(row)).url;
        showRevealAvailability(*menu, *menu->addAction(tr("Show in Folder"), this,
                                                       [this, path] { actions_.reveal(path); }));
    }
    return menu;
}

} // namespace brimvale
