#pragma once

#include <QMargins>
#include <QPushButton>

namespace brimvale {

// A button that paints a glow beyond its own shape keeps room for it inside the widget; layouts
// still place it by its shape, as if the room were not there (the room overlaps its neighbours'
// spacing, like a shadow would).
class GlowRoomButton : public QPushButton {
    Q_OBJECT
public:
    GlowRoomButton(const QMargins& room, QWidget* parent = nullptr);

    // The room on each side between the widget's edge and the button's shape.
    QMargins glowRoom() const { return room_; }

protected:
    // Return and Enter press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMargins room_;
};

} // namespace brimvale
