#pragma once

#include <QWidget>

class QAbstractButton;

namespace brimvale {

class AppModel;
class BusySpinner;
class SymbolView;
class TextView;

// The Trash: its icon (empty or full), its size and item count, and "Empty", which asks before
// emptying through the application state. "Empty" is disabled while emptying runs and once the
// Trash is known to hold nothing.
class PanelTrashRow : public QWidget {
    Q_OBJECT
public:
    explicit PanelTrashRow(AppModel& app, QWidget* parent = nullptr);

    SymbolView* icon() const { return icon_; }
    TextView* statusText() const { return status_; }
    BusySpinner* spinner() const { return spinner_; }
    QAbstractButton* emptyButton() const { return empty_; }

private:
    void refresh();

    AppModel& app_;
    SymbolView* icon_;
    TextView* status_;
    BusySpinner* spinner_;
    QAbstractButton* empty_;
};

} // namespace brimvale
