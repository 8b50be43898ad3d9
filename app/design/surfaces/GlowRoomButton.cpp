/*
 * Lets a button keep room for a glow without that room counting in layouts. A single shared proxy
 * style reports each `GlowRoomButton`'s layout item as its rect minus `glowRoom`, so layouts align
 * the button's shape. Key presses go to `returnKey::press` before the base class.
 */
#include "design/surfaces/GlowRoomButton.h"

#include "design/focus/ReturnKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleOption>

namespace brimvale {

namespace {

// Tells layouts where the button's shape lies within the widget.
class GlowRoomStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element == SE_PushButtonLayoutItem) {
            if (const auto* button = qobject_cast<const GlowRoomButton*>(widget)) {
                // Layouts place the button by this rectangle, so the glow margins overlap the
                // neighbours' spacing.
                return option->rect.marginsRemoved(button->glowRoom());
            }
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

QStyle* glowRoomStyle() {
    // One style instance, made on first use, serves every button.
    static QStyle* style = [] {
        auto* proxy = new GlowRoomStyle();
        proxy->setParent(qApp); // goes with the application
        return proxy;
    }();
    return style;
}

} // namespace

GlowRoomButton::GlowRoomButton(const QMargins& room, QWidget* parent)
    : QPushButton(parent), room_(room) {
    setStyle(glowRoomStyle());
    setAutoDefault(false);
}

void GlowRoomButton::keyPressEvent(QKeyEvent* event) {
    if (!returnKey::press(*this, *event)) {
        QPushButton::keyPressEvent(event);
    }
}

} // namespace brimvale
