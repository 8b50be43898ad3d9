#pragma once

#include "design/surfaces/GlowRoomButton.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>

class QTimer;
class QVariantAnimation;

namespace brimvale {

// The large round start button of a module's start page: a 124-point disc in the theme's
// gradient with a bold white label (smaller for a label with a long word, so that it fits), inside
// a 150-point ring that pulses outwards, a beat every 1.8 seconds. Pressed, the whole button
// shrinks to 95 %. The 160-point circle is the hit area; the widget keeps room around it for the
// disc's glow.
//
// The ring beats three times when the button appears in the active window, when its window
// becomes active again and when the pointer comes over the button, then rests, so that a page
// left open costs nothing. It never beats while the window is inactive or hidden or while motion
// is off. A beat's frames repaint only the ring's square, and the disc with its glow and label is
// painted once (per size, theme colours, pixel ratio and label) into a picture they copy.
class ScanButton : public GlowRoomButton {
    Q_OBJECT
public:
    // The ring's beats after each start, and the length of one.
    static constexpr int beats = 3;
    static constexpr int beatMilliseconds = 1800;

    explicit ScanButton(const QString& text, QWidget* parent = nullptr);
    ~ScanButton() override;

    // The 160-point circle inside the widget.
    QRectF buttonRect() const;
    // The square a pulse frame repaints: the ring at its widest, with its pen.
    QRect ringRect() const;
    // The pulse ring's phase: 0 at rest (0.96 × size, opaque) to 1 (1.12 ×, invisible).
    qreal pulsePhase() const { return pulse_; }
    // Whether the ring is beating now.
    bool isPulsing() const;
    // The current scale of the whole button (0.95 pressed, else 1).
    qreal pressScale() const { return scale_; }

    // Whether the label runs past the disc's inner part even at its smallest size.
    bool isLabelTruncated() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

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
    // Whether the ring may beat: shown, in the active window, motion on.
    bool pulseAllowed() const;
    // Starts the beats when the ring may beat and rests now; stops them when it may not.
    void syncPulse();
    void restPulse();
    void stepPulse();
    const QPixmap& face();

    qreal pulse_ = 0;
    qreal scale_ = 1;
    QTimer* pulseTimer_ = nullptr;
    QElapsedTimer pulseClock_;
    QVariantAnimation* scaleAnimation_ = nullptr;
    FaceKey faceKey_;
    QPixmap face_;
};

} // namespace brimvale
