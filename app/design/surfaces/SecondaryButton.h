#pragma once

#include <QAbstractButton>

namespace brimvale {

// The secondary action: a translucent capsule with a faint border and a medium-weight label in
// the surrounding text colour. Pressed: 75 % opacity at the same size. The capsule is the hit
// area. Focused, it shows the focus ring along its edge.
class SecondaryButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SecondaryButton(const QString& text, QWidget* parent = nullptr);

    // A symbol drawn before the label (none when empty).
    void setSymbol(const QString& symbol);
    QString symbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString symbol_;
};

} // namespace brimvale
