#pragma once

#include "common/RowKeys.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QPainter>

namespace brimvale {

// A list or table view (`View`: QListView, QTableView) whose current row is drawn with the focus
// ring while the view has the keyboard focus, and whose context menu asked for from the keyboard
// belongs to the current row wherever the pointer is. The subclass tells where its current row
// lies and opens that row's menu; it handles the keys of its rows itself (see rowKeys).
template <class View> class RowFocusView : public View {
public:
    using View::View;

protected:
    // The current row in viewport coordinates; empty without one (the ring then runs around the
    // viewport).
    virtual QRect currentRowRect() const = 0;
    // The menu of the current row was asked for from the keyboard.
    virtual void requestRowMenu() = 0;
    // The row move of a cursor action of the view (Left and Right: none).
    static rowKeys::Move moveOf(typename View::CursorAction action) {
        switch (action) {
        case View::MoveUp:
        case View::MovePrevious:
            return rowKeys::Move::up;
        case View::MoveDown:
        case View::MoveNext:
            return rowKeys::Move::down;
        case View::MovePageUp:
            return rowKeys::Move::pageUp;
        case View::MovePageDown:
            return rowKeys::Move::pageDown;
        case View::MoveHome:
            return rowKeys::Move::home;
        case View::MoveEnd:
            return rowKeys::Move::end;
        default:
            return rowKeys::Move::stay;
        }
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            event->accept();
            requestRowMenu();
            return true;
        }
        return View::event(event);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        View::currentChanged(current, previous);
        this->viewport()->update();
    }
    void paintEvent(QPaintEvent* event) override {
        View::paintEvent(event);
        if (this->hasFocus()) {
            QPainter painter(this->viewport());
            rowKeys::paintRing(painter, *this, currentRowRect());
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        View::focusInEvent(event);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        View::focusOutEvent(event);
        this->viewport()->update();
    }
};

} // namespace brimvale
