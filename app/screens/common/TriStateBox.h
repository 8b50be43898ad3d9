#pragma once

#include "design/access/CheckAccessibility.h"

#include <QAbstractButton>

#include <optional>

namespace brimvale {

// A check box for a group of items: checked when all are, empty when none are, a minus when some
// are (no state). Pressing it only emits clicked(); the owner decides the new state and sets it.
// The accessibility bus reads it as a check box, checked, unchecked or partly checked, and hears
// each change of what it shows.
class TriStateBox : public QAbstractButton, public CheckControl {
    Q_OBJECT
public:
    explicit TriStateBox(QWidget* parent = nullptr);

    std::optional<bool> state() const { return state_; }
    void setState(std::optional<bool> state);
    std::optional<bool> shownState() const override { return state_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<bool> state_ = false;
};

} // namespace brimvale
