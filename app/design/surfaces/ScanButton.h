#pragma once

#include "design/surfaces/GlowRoom.h"

class QVariantAnimation;

namespace brimvale {

// The large round start button of a module's start page: a 124-point disc in the theme's
// gradient with a bold white label, inside a 150-point ring that pulses outwards every 1.8
// seconds while motion is on. Pressed, the whole button shrinks to 95 %. The 160-point circle is
// the hit area; the widget keeps room around it for the disc's glow.
class ScanButton : public GlowRoomButton {
    Q_OBJECT
public:
    explicit ScanButton(const QString& text, QWidget* parent = nullptr);
    ~ScanButton() override;

    // The 160-point circle inside the widget.
    QRectF buttonRect() const;
    // The pulse ring's phase: 0 at rest (0.96 × size, opaque) to 1 (1.12 ×, invisible).
    qreal pulsePhase() const { return pulse_; }
    // The current scale of the whole button (0.95 pressed, else 1).
    qreal pressScale() const { return scale_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void animateScale(qreal target);

    qreal pulse_ = 0;
    qreal scale_ = 1;
    QVariantAnimation* pulseAnimation_ = nullptr;
    QVariantAnimation* scaleAnimation_ = nullptr;
};

} // namespace brimvale
