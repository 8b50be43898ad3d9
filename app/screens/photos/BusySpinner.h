#pragma once

#include <QWidget>

class QVariantAnimation;

namespace brimvale {

// A small indeterminate progress indicator: a quarter arc turning once a second (still while
// motion is off).
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal turn_ = 0;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace brimvale
