/*
 * Maps key events to row requests and cursor moves, finds the row a move lands on, and draws and
 * places a row's keyboard cues: its focus ring, the point where its menu opens, and the
 * accessibility note for a changed check. movedRow first turns the move into a target clamped to
 * the rows. It then searches from that target in the move's direction and, if no row there takes
 * focus, searches back the other way. Rows refused by takesFocus are passed over in both
 * directions.
 */
#include "common/RowKeys.h"

#include "design/focus/FocusRing.h"
#include "design/focus/MenuKey.h"
#include "design/focus/ReturnKey.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace brimvale::rowKeys {
namespace {

constexpr qreal ringRadius = 6;

// The first row from `from` on, stepping by `step`, that takes the focus; -1 when none does.
int firstTaking(int from, int step, int count, const std::function<bool(int)>& takesFocus) {
    for (int row = from; row >= 0 && row < count; row += step) {
        if (!takesFocus || takesFocus(row)) {
            return row;
        }
    }
    return -1;
}

} // namespace

Request requestOf(const QKeyEvent& event) {
    if (menuKey::matches(event)) {
        return Request::menu;
    }
    if (returnKey::matches(event)) {
        return Request::open;
    }
    // The keypad flag is ignored, so Space counts whichever key board region sent it; any other
    // modifier means no toggle.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
        return Request::toggle;
    }
    return Request::none;
}

std::optional<Move> moveOf(const QKeyEvent& event) {
    // Shift, Ctrl, Alt or Meta means no move. The keypad flag is ignored, so the number pad's
    // arrows, Home and End still move.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return std::nullopt;
    }
    switch (event.key()) {
    case Qt::Key_Up:
        return Move::up;
    case Qt::Key_Down:
        return Move::down;
    case Qt::Key_PageUp:
        return Move::pageUp;
    case Qt::Key_PageDown:
        return Move::pageDown;
    case Qt::Key_Home:
        return Move::home;
    case Qt::Key_End:
        return Move::end;
    default:
        return std::nullopt;
    }
}

int movedRow(Move move, int current, int count, int pageRows,
             const std::function<bool(int)>& takesFocus) {
    if (count <= 0) {
        return -1;
    }
    // A page is at least one row, so Page Up and Page Down still move in a view that reports no
    // visible rows.
    const int page = std::max(1, pageRows);
    // A current row outside the range counts as no row. Every move except end then starts at row 0
    // and searches downward.
    const bool none = current < 0 || current >= count;
    int target = 0;
    int step = 1;
    switch (move) {
    case Move::up:
        target = none ? 0 : current - 1;
        step = none ? 1 : -1;
        break;
    case Move::down:
        target = none ? 0 : current + 1;
        break;
    case Move::pageUp:
        target = none ? 0 : current - page;
        step = none ? 1 : -1;
        break;
    case Move::pageDown:
        target = none ? 0 : current + page;
        break;
    case Move::home:
        target = 0;
        break;
    case Move::end:
        target = count - 1;
        step = -1;
        break;
    case Move::stay:
        target = none ? 0 : current;
        break;
    }
    // Example: current 3, page 10 and pageUp give target -7, which clamps to 0. The search steps
    // -1 from row 0 and checks only that row. If row 0 refuses focus, the fallback searches upward
    // through the rows from 0.
    target = std::clamp(target, 0, count - 1);
    const int found = firstTaking(target, step, count, takesFocus);
    return found >= 0 ? found : firstTaking(target, -step, count, takesFocus);
}

void paintRing(QPainter& painter, const QAbstractItemView& view, const QRect& row) {
    // An empty row rectangle rings the whole viewport instead.
    const QRectF area = row.isEmpty() ? QRectF(view.viewport()->rect()) : QRectF(row);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    focusRing::paint(painter, view, area.adjusted(1, 1, -1, -1),
                     {shapes::Outline::Kind::rounded, ringRadius});
    painter.restore();
}

QPoint menuPoint(const QAbstractItemView& view, const QRect& row) {
    const QRect area = row.isEmpty() ? view.viewport()->rect() : row;
    // The point is 24 pixels in from the left edge of the row (or the viewport) on its bottom
    // line, mapped to screen coordinates.
    return view.viewport()->mapToGlobal(QPoint(area.left() + 24, area.bottom()));
}

void announceCheck(QAbstractItemView& view, const QModelIndex& index) {
    // Nothing is sent when no assistive tool is listening or the index is invalid.
    if (!QAccessible::isActive() || !index.isValid()) {
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    if (table == nullptr || table->tableInterface() == nullptr) {
        return;
    }
    QAccessibleInterface* cell = table->tableInterface()->cellAt(index.row(), index.column());
    // The event names the cell by its child index in the table's interface. If the cell is not
    // found there, nothing is announced.
    const int child = cell != nullptr ? table->indexOfChild(cell) : -1;
    if (child < 0) {
        return;
    }
    // The event carries which state flag changed, here the checked one, and not its new value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&view, changed);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace brimvale::rowKeys
