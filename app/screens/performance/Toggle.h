#pragma once

#include <QAbstractButton>

namespace brimvale {

// A small on/off switch without a label. Clicking asks for the other state through `toggled`;
// the owner decides what it shows (setChecked) once the change has been made.
class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit Toggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 18}; }

signals:
    // The state the user asked for.
    void requested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
};

} // namespace brimvale
