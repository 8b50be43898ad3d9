/*
 * Wraps Fusion in a proxy style that drops icons from dialog buttons, draws the accent focus ring
 * over focused check boxes, sliders, combo boxes and spin boxes, and defers building the tool bar
 * extension icons. Each override lets the base style work first, then adds to or replaces only the
 * cases it names. The deferred icon holds a guarded pointer to the base style, so it yields an
 * empty icon if that style is gone.
 */
#include "design/look/ApplicationStyle.h"

#include "design/focus/FocusRing.h"
#include "design/style/DeferredIcon.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace brimvale {

namespace {

// The corners of Fusion's boxes and frames, which the ring follows.
constexpr qreal stockRadius = 3;

// The accent ring along the inside of `rect` when `widget` has the keyboard focus.
void ringInside(QPainter* painter, const QWidget* widget, const QRectF& rect) {
    // Without a widget there is no focus to check, so nothing is drawn.
    if (widget == nullptr) {
        return;
    }
    // save() and restore() keep the antialiasing hint from reaching Fusion's later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    focusRing::paint(*painter, *widget, rect, {shapes::Outline::Kind::rounded, stockRadius});
    painter->restore();
}

} // namespace

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    const bool checkBox = qobject_cast<const QCheckBox*>(widget) != nullptr;
    if (element == PE_FrameFocusRect && checkBox) {
        return; // the ring runs round the box instead
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Drawn after Fusion's box, so the ring sits on top, and only when the option reports focus.
    if (element == PE_IndicatorCheckBox && checkBox && (option->state & State_HasFocus)) {
        ringInside(painter, widget, QRectF(option->rect));
    }
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Only focused controls get a ring; the check is made once for every control kind.
    if (!(option->state & State_HasFocus)) {
        return;
    }
    switch (control) {
    case CC_Slider:
        // Round the knob, the part the keys move.
        ringInside(painter, widget,
                   QRectF(subControlRect(control, option, SC_SliderHandle, widget)));
        break;
    case CC_ComboBox:
    case CC_SpinBox:
        ringInside(painter, widget, QRectF(option->rect));
        break;
    default:
        break;
    }
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton) {
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    // The icon depends on the writing direction only, which is kept for when it is made.
    const Qt::LayoutDirection direction =
        option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    // A guarded pointer, because the icon may be built after the base style has been deleted.
    const QPointer<QStyle> base = baseStyle();
    return deferredIcon([base, standardIcon, direction] {
        if (base.isNull()) {
            return QIcon();
        }
        // A fresh option carries only the saved direction, since the caller's option may no longer
        // exist when the icon is made.
        QStyleOption made;
        made.direction = direction;
        return base->standardIcon(standardIcon, &made);
    });
}

} // namespace brimvale
