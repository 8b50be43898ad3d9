#pragma once

#include "screens/common/RowFocusView.h"

#include <QTableView>

#include <optional>

#include <sys/types.h>

namespace brimvale {

class RunningAppsTable;

// The running applications' table as one Tab stop with a current row, drawn with the focus ring
// while the table has the focus: the arrows, Page Up / Page Down and Home / End move it, and the
// Menu key or Shift+F10 asks for its menu (Quit, Force Quit). The current row stays with its
// application when a new sample reorders the rows.
class RunningAppsView : public RowFocusView<QTableView> {
    Q_OBJECT
public:
    explicit RunningAppsView(RunningAppsTable* rows, QWidget* parent = nullptr);

    // The current row; -1 when there is none.
    int currentRow() const;

signals:
    // The menu of a row was asked for from the keyboard (-1: no row is current).
    void menuRequested(int row, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QRect currentRowRect() const override;
    void requestRowMenu() override;

private:
    RunningAppsTable* rows_;
    // The application of the current row while the rows are rebuilt.
    std::optional<pid_t> keptApp_;
};

} // namespace brimvale
