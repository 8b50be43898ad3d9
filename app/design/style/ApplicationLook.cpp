/*
 * Gives the whole application the Fusion style and a DejaVu Sans body font, at the point size that
 * Fonts reports for 13 pixels.
 */
#include "design/style/ApplicationLook.h"

#include "design/style/Fonts.h"

#include <QApplication>
#include <QStyleFactory>

namespace brimvale {

void applyApplicationLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(Fonts::pointSizeFor(13));
    QApplication::setFont(font);
}

} // namespace brimvale
