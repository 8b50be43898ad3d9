#pragma once

#include "design/chrome/ModuleBackdrop.h"
#include "models/Module.h"

#include <QAbstractButton>

namespace brimvale {

class AppModel;

// The "History" button of the window's toolbar: the clock symbol and its label.
class HistoryToolButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HistoryToolButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The right-hand column of the main window: the selected module's screen on its backdrop, dressed
// in its theme (the Smart Scan theme with no selection), with the toolbar's History button at its
// top. The screen is made afresh whenever the selection changes.
class DetailColumn : public ModuleBackdrop {
    Q_OBJECT
public:
    explicit DetailColumn(AppModel& model, QWidget* parent = nullptr);

    QWidget* screen() const { return screen_; }
    HistoryToolButton* historyButton() const { return history_; }
    // The module whose screen shows.
    Module shownModule() const { return shown_; }

private:
    void sync();

    AppModel& model_;
    HistoryToolButton* history_;
    QWidget* screen_ = nullptr;
    Module shown_ = Module::smartScan;
};

} // namespace brimvale
