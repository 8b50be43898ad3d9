#pragma once

#include <QWidget>

namespace brimvale {

// The bottom bar of a results view: a summary on the leading side (12.5, ink2 unless its texts
// say otherwise), the action buttons on the trailing side, on a translucent bar with a divider
// along its top.
class ActionBar : public QWidget {
    Q_OBJECT
public:
    // The bar takes ownership of both widgets.
    ActionBar(QWidget* leading, QWidget* actions, QWidget* parent = nullptr);

    QWidget* leading() const { return leading_; }
    QWidget* actions() const { return actions_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* leading_;
    QWidget* actions_;
};

} // namespace brimvale
