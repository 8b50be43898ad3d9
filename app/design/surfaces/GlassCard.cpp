/*
 * Paints the glass card and keeps room for its shadow. `paintGlassCard` draws the shadow, the
 * translucent fill and the faint gradient border inside a rectangle, and `glassCardShadowMargins`
 * gives the room the shadow spills into. `GlassCard` pads its single content by those margins plus
 * its padding, and `cardRect` removes the same margins, so the layout and the painting agree on
 * where the card lies.
 */
#include "design/surfaces/GlassCard.h"

#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/ShadowPainter.h"
#include "design/style/Shapes.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {

namespace {

constexpr qreal shadowRadius = 14;
constexpr QPointF shadowOffset{0, 6};
constexpr qreal cardRadius = metrics::radius::card;

} // namespace

void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius) {
    const QPainterPath shape = shapes::rounded(rect, cornerRadius);
    ShadowPainter::paint(painter, shape, QColor(0, 0, 0, qRound(0.12 * 255)), shadowRadius,
                         shadowOffset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, palette::regularMaterial());
    painter.restore();
    shapes::strokeInside(painter, rect, {shapes::Outline::Kind::rounded, cornerRadius},
                         shapes::vertical(shapes::white(0.16), shapes::white(0.04)));
}

QMargins glassCardShadowMargins() {
    const int side = static_cast<int>(std::ceil(shadowRadius));
    // With radius 14 and offset 6, the margins come to 14 left and right, 8 above and 20 below,
    // because the shadow is shifted downwards.
    return {side, side - static_cast<int>(shadowOffset.y()), side,
            side + static_cast<int>(shadowOffset.y())};
}

GlassCard::GlassCard(qreal padding, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const QMargins shadow = glassCardShadowMargins();
    const int pad = qRound(padding);
    layout->setContentsMargins(shadow.left() + pad, shadow.top() + pad, shadow.right() + pad,
                               shadow.bottom() + pad);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void GlassCard::setContent(QWidget* content) {
    if (content_ != nullptr) {
        delete content_;
    }
    content_ = content;
    if (content_ != nullptr) {
        // Reparenting makes the card own the content, so a later `setContent` or the card's
        // destruction deletes it.
        content_->setParent(this);
        layout()->addWidget(content_);
        layout()->setAlignment(content_, Qt::AlignLeft | Qt::AlignTop);
    }
}

QRectF GlassCard::cardRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(glassCardShadowMargins()));
}

void GlassCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlassCard(painter, cardRect(), cardRadius);
}

} // namespace brimvale
