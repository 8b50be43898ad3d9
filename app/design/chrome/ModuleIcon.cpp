/*
 * Paints module icons as glossy gradient rounded squares with a white symbol, and paints their
 * glow, with any painter. The ModuleIcon widget paints that icon at a fixed size. Its theme is
 * either its own or the enclosing ThemeScope's at paint time, and a symbol given at construction
 * can replace the theme's symbol.
 */
#include "design/chrome/ModuleIcon.h"

#include "design/style/ShadowPainter.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"

#include <QPainter>

#include <cmath>

namespace brimvale {

namespace {

QPainterPath iconShape(const QRectF& rect) {
    // The corner radius is 27% of the width: a 46-wide icon gets about 12.4.
    return shapes::rounded(rect, 0.27 * rect.width());
}

} // namespace

void paintModuleIcon(QPainter& painter, const QRectF& rect, const ModuleTheme& theme) {
    const QPainterPath shape = iconShape(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, theme.gradient());
    painter.fillPath(shape, shapes::gloss(shapes::white(0.28)));
    // The symbol box is the one Symbols gives for a font half the icon's width; a 92 icon uses the
    // box for 46.
    const qreal box = Symbols::boxFor(0.5 * rect.width());
    const QRectF symbolBox(rect.center().x() - box / 2, rect.center().y() - box / 2, box, box);
    Symbols::paint(painter, symbolBox, theme.symbol, Qt::white, QFont::DemiBold);
    painter.restore();
}

void paintModuleIconGlow(QPainter& painter, const QRectF& rect, const ModuleTheme& theme,
                         const IconGlow& glow) {
    // The shadow uses the same shape as the icon, so it follows the rounded corners.
    ShadowPainter::paint(painter, iconShape(rect), theme.start.withOpacity(glow.opacity),
                         glow.radius, QPointF(0, glow.offsetY));
}

ModuleIcon::ModuleIcon(const ModuleTheme& theme, qreal size, QWidget* parent)
    : QWidget(parent), theme_(theme), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ModuleIcon::ModuleIcon(qreal size, const QString& symbol, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ModuleIcon::setTheme(const ModuleTheme& theme) {
    theme_ = theme;
    // Once a theme is set, the enclosing scope's theme no longer applies to this icon.
    update();
}

ModuleTheme ModuleIcon::currentTheme() const {
    ModuleTheme theme = theme_ ? *theme_ : ThemeScope::of(this);
    if (!symbol_.isEmpty()) {
        // A symbol given at construction replaces the theme's symbol, even when a theme has been
        // set.
        theme.symbol = symbol_;
    }
    return theme;
}

QSize ModuleIcon::sizeHint() const {
    // The size is rounded up so that a fractional size is not clipped.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void ModuleIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The icon is painted in a size_ square at the origin, whatever geometry the layout gives the
    // widget.
    paintModuleIcon(painter, QRectF(0, 0, size_, size_), currentTheme());
}

} // namespace brimvale
