#pragma once

#include "design/access/CheckAccessibility.h"

#include <QAbstractButton>

namespace brimvale {

// A small on/off switch without a label. Clicking, Space and the accessibility bus's toggle all
// ask for the other state through `requested`; the owner decides what it shows (setChecked) once
// the change has been made. Space acts only on a switch in sight: one scrolled out of view is
// brought into view first.
class Toggle : public QAbstractButton, public CheckControl {
    Q_OBJECT
public:
    explicit Toggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 26}; }
    std::optional<bool> shownState() const override { return isChecked(); }

signals:
    // The state the user asked for.
    void requested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace brimvale
