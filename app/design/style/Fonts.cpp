/*
 * Builds interface fonts from a size in logical pixels. Each public function picks a base font:
 * the application font, a named family with even digit widths, or the platform's fixed-pitch font.
 * It passes that font through sized(), which turns pixels into points with pointSizeFor() and
 * logicalDpi() and then sets the weight.
 */
#include "design/style/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace brimvale {

namespace {

// DejaVu Sans draws every digit with one advance; used for figures.
constexpr auto tabularFamily = "DejaVu Sans";

QFont sized(QFont font, qreal size, QFont::Weight weight) {
    font.setPointSizeF(Fonts::pointSizeFor(size));
    font.setWeight(weight);
    return font;
}

} // namespace

qreal Fonts::logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

qreal Fonts::pointSizeFor(qreal pixels) {
    // Points are 1/72 inch, so at 96 DPI a size of 12 pixels becomes 12 × 72 / 96 = 9 points; a
    // 120 DPI screen gives 7.2.
    return pixels * 72.0 / logicalDpi();
}

QFont Fonts::system(qreal size, QFont::Weight weight) {
    return sized(QGuiApplication::font(), size, weight);
}

QFont Fonts::tracked(qreal size, QFont::Weight weight, qreal tracking) {
    QFont font = system(size, weight);
    // AbsoluteSpacing adds the tracking in pixels to every character's advance, on top of the size
    // already set.
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QFont Fonts::monospacedDigits(qreal size, QFont::Weight weight) {
    return sized(QFont(QString::fromLatin1(tabularFamily)), size, weight);
}

QFont Fonts::monospaced(qreal size, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), size, weight);
}

} // namespace brimvale
