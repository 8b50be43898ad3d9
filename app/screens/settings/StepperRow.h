#pragma once

#include "models/Prefs.h"

#include <QWidget>

class QToolButton;

namespace brimvale {

class TextView;

// A form row for a whole-number setting: its label with the current value in place of "%lld", and
// a stepper whose presses add or take away `step` within the inclusive bounds, writing the setting
// at once. A stored value outside the bounds is shown as it is and only moves back towards them.
class StepperRow : public QWidget {
    Q_OBJECT
public:
    struct Range {
        int minimum;
        int maximum;
        int step;
    };

    StepperRow(Prefs& prefs, setting::Key<int> key, QString label, Range range,
               QWidget* parent = nullptr);

    int value() const;
    QString text() const;
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

private:
    void press(int direction);
    void refresh();

    Prefs& prefs_;
    setting::Key<int> key_;
    QString label_;
    Range range_;
    TextView* text_;
    QToolButton* down_;
    QToolButton* up_;
};

} // namespace brimvale
