/*
 * Paints a start page's selling points as capsule chips and lays them out in wrapping rows. Each
 * Chip sizes itself from its font and paddings and paints a check mark in its theme's gradient
 * before the text. FlowChips adds one chip per point to a WrapLayout with spacing 8 and asks for
 * height-for-width, so its height can follow the rows the width allows.
 */
#include "design/chrome/FlowChips.h"

#include "design/access/TextAccessibility.h"
#include "design/chrome/WrapLayout.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace brimvale {

namespace {

constexpr qreal horizontalPadding = 12;
constexpr qreal verticalPadding = 7;
constexpr qreal gap = metrics::space::smallGap;
constexpr qreal fontSize = metrics::type::callout;

QFont chipFont() {
    return Fonts::system(fontSize, QFont::Medium);
}

qreal symbolSide() {
    // The symbol's box is derived from the font size, so the chip's height follows the type size.
    return Symbols::boxFor(fontSize);
}

} // namespace

Chip::Chip(const QString& text, std::optional<ModuleTheme> theme, QWidget* parent)
    : QWidget(parent), text_(text), theme_(std::move(theme)) {
    // Fixed both ways, so the wrap layout never stretches a chip beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read on the bus as the text it shows.
    textAccessibility::install();
}

QSize Chip::sizeHint() const {
    const QFontMetricsF metrics(chipFont());
    // Width is the padding on both sides plus the symbol, the gap and the text. Height is the
    // padding plus the taller of the symbol and the line. Both are rounded up so the text is not
    // clipped.
    const qreal width =
        horizontalPadding * 2 + symbolSide() + gap + metrics.horizontalAdvance(text_);
    const qreal height = verticalPadding * 2 + std::max(symbolSide(), metrics.height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

QRectF Chip::symbolRect() const {
    const qreal side = symbolSide();
    return {horizontalPadding, (height() - side) / 2, side, side};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.fillPath(shapes::capsule(area), palette::ultraThinMaterial());
    shapes::strokeInside(painter, area, {}, palette::primaryTextAt(0.08));
    Symbols::paint(painter, symbolRect(), QStringLiteral("checkmark.circle.fill"),
                   (theme_ ? *theme_ : ThemeScope::of(this)).gradient(), QFont::Medium);
    painter.setFont(chipFont());
    painter.setPen(palette::primaryText.resolve());
    const qreal textLeft = symbolRect().right() + gap;
    painter.drawText(QRectF(textLeft, 0, width() - textLeft - horizontalPadding + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text_);
}

FlowChips::FlowChips(const QStringList& points, const std::optional<ModuleTheme>& theme,
                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new WrapLayout(8);
    for (const QString& point : points) {
        layout->addWidget(new Chip(point, theme));
    }
    setLayout(layout);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the parent layout ask how tall the wrapped rows are at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<Chip*> FlowChips::chips() const {
    // Only direct children are searched: setLayout reparents every chip in the WrapLayout to this
    // widget.
    return findChildren<Chip*>(Qt::FindDirectChildrenOnly);
}

} // namespace brimvale
