#pragma once

#include <QAbstractItemView>
#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class QKeyEvent;
class QPainter;

namespace brimvale::rowKeys {

// What a key asks of the current row of a list or table.
enum class Request {
    none,
    toggle, // Space: check or uncheck the row
    open,   // Return or Enter: open the row (show it, go into it)
    menu,   // the Menu key or Shift+F10: the row's context menu
};
[[nodiscard]] Request requestOf(const QKeyEvent& event);

// Where a cursor key moves the current row of a list.
enum class Move { up, down, pageUp, pageDown, home, end, stay };
// The move of Up, Down, Page Up, Page Down, Home and End (without Ctrl, Alt, Meta or Shift);
// none for any other key.
[[nodiscard]] std::optional<Move> moveOf(const QKeyEvent& event);

// The row a move leads to among `count` rows of which `pageRows` fit in view: up and down by one,
// a page up or down, to either end, or staying. Rows `takesFocus` refuses (headings) are passed
// over in the direction of the move, or in the other when none is left that way. From no row
// (`current` -1) every move but `end` goes to the first row. -1 without any row to go to.
[[nodiscard]] int movedRow(Move move, int current, int count, int pageRows,
                           const std::function<bool(int)>& takesFocus = {});

// Paints the focus ring along a row of `view` (`row` in viewport coordinates), or along the whole
// viewport when there is no current row (`row` empty), while the view has the keyboard focus.
void paintRing(QPainter& painter, const QAbstractItemView& view, const QRect& row);

// Where the menu of a row asked for from the keyboard opens: inside the row's leading edge,
// under its middle, in global coordinates.
[[nodiscard]] QPoint menuPoint(const QAbstractItemView& view, const QRect& row);

// Tells the accessibility bus that the check of a cell (`index` of the view's model) changed.
void announceCheck(QAbstractItemView& view, const QModelIndex& index);

} // namespace brimvale::rowKeys
