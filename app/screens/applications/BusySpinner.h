#pragma once

#include <QWidget>

class QVariantAnimation;

namespace brimvale {

// A small indeterminate progress indicator: an arc turning once a second while motion is on,
// standing still otherwise.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int side = 16, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int side_;
    qreal turn_ = 0;
    QVariantAnimation* animation_;
};

} // namespace brimvale
