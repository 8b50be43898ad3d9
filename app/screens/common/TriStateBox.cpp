/*
 * Paints a three-state check box and announces its changes. setState repaints and notifies the
 * accessibility bus only when the state actually differs. The box is a square the size of the
 * smaller side, centred in the widget and drawn by CheckMark. It is drawn at 40% opacity when
 * disabled, with the focus ring around it.
 */
#include "common/TriStateBox.h"

#include "common/CheckMark.h"
#include "design/focus/FocusRing.h"
#include "design/style/Metrics.h"
#include "design/symbols/Symbols.h"

#include <QPainter>

#include <cmath>

namespace brimvale {
namespace {

constexpr qreal symbolSize = 14;

} // namespace

TriStateBox::TriStateBox(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab focus only, so a mouse press does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
}

void TriStateBox::setState(std::optional<bool> state) {
    if (state_ != state) {
        state_ = state;
        update();
        checkAccessibility::announceState(this);
    }
}

QSize TriStateBox::sizeHint() const {
    const int side = static_cast<int>(std::ceil(Symbols::boxFor(symbolSize)));
    return {side, side};
}

void TriStateBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    const qreal side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    CheckMark::paint(painter, box, state_, this);
    focusRing::paint(painter, *this, box,
                     {shapes::Outline::Kind::rounded, metrics::radius::checkBox});
}

} // namespace brimvale
