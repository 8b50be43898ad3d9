#pragma once

#include "design/surfaces/GlowRoom.h"

#include <QColor>
#include <QPixmap>

class QVariantAnimation;

namespace brimvale {

// The large round start button of a module's start page: a 124-point disc in the theme's
// gradient with a bold white label, inside a 150-point ring that pulses outwards every 1.8
// seconds while motion is on. Pressed, the whole button shrinks to 95 %. The 160-point circle is
// the hit area; the widget keeps room around it for the disc's glow.
//
// The pulse costs next to nothing: it runs only while the button is shown in the active window
// and motion is on, each frame repaints only the ring's square, and the disc with its glow and
// label is painted once (per size, theme colours, pixel ratio and label) into a picture that
// every frame copies.
class ScanButton : public GlowRoomButton {
    Q_OBJECT
public:
    explicit ScanButton(const QString& text, QWidget* parent = nullptr);
    ~ScanButton() override;

    // The 160-point circle inside the widget.
    QRectF buttonRect() const;
    // The square a pulse frame repaints: the ring at its widest, with its pen.
    QRect ringRect() const;
    // The pulse ring's phase: 0 at rest (0.96 × size, opaque) to 1 (1.12 ×, invisible).
    qreal pulsePhase() const { return pulse_; }
    // Whether the ring is pulsing now.
    bool isPulsing() const;
    // The current scale of the whole button (0.95 pressed, else 1).
    qreal pressScale() const { return scale_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the cached face was painted for; any change paints it again.
    struct FaceKey {
        QSize size;
        qreal pixelRatio = 0;
        QRgb start = 0;
        QRgb end = 0;
        QString text;

        bool operator==(const FaceKey&) const = default;
    };

    void animateScale(qreal target);
    // Starts the pulse when it may run (shown, in the active window, motion on), else stops it
    // with the ring at rest.
    void syncPulse();
    void stepPulse(qreal phase);
    const QPixmap& face();

    qreal pulse_ = 0;
    qreal scale_ = 1;
    QVariantAnimation* pulseAnimation_ = nullptr;
    QVariantAnimation* scaleAnimation_ = nullptr;
    FaceKey faceKey_;
    QPixmap face_;
};

} // namespace brimvale
