#pragma once

#include "design/surfaces/GlowRoomButton.h"

namespace brimvale {

// The primary action: a capsule filled with the module theme's gradient (or a red gradient for a
// destructive action) with a white semibold label and a glow. Pressed: slightly smaller and
// dimmer; disabled: faded, without glow. The capsule is the hit area; the widget keeps room
// around it for the glow.
class PrimaryButton : public GlowRoomButton {
    Q_OBJECT
public:
    explicit PrimaryButton(const QString& text, bool destructive = false,
                           QWidget* parent = nullptr);

    bool isDestructive() const { return destructive_; }
    void setDestructive(bool destructive);

    // The capsule inside the widget.
    QRectF capsuleRect() const;
    // Whether the label runs into the capsule's rounded ends (or past them).
    bool isLabelTruncated() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool destructive_ = false;
};

} // namespace brimvale
