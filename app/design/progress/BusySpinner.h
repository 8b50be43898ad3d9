#pragma once

#include <QWidget>

class QVariantAnimation;

namespace brimvale {

// A small indeterminate progress indicator: a ring of twelve spokes in the text colour, turning
// while motion is on and resting otherwise.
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
    int step_ = 0;
    QVariantAnimation* turning_ = nullptr;
};

} // namespace brimvale
