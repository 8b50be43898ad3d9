#include "design/style/ApplicationStyle.h"

#include "design/style/DeferredIcon.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace brimvale {

ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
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
    const QPointer<QStyle> base = baseStyle();
    return deferredIcon([base, standardIcon, direction] {
        if (base.isNull()) {
            return QIcon();
        }
        QStyleOption made;
        made.direction = direction;
        return base->standardIcon(standardIcon, &made);
    });
}

} // namespace brimvale
