/*
 * Shows a byte count as text that is exactly as wide as it needs to be. setBytes reformats the
 * count, and it relays out and repaints only when the text changes. The font is rebuilt on each
 * use from the widget's current point size, so a font change only needs a new size hint.
 */
#include "design/results/SizeText.h"

#include "design/access/TextAccessibility.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace brimvale {

SizeText::SizeText(std::int64_t bytes, QFont::Weight weight, QWidget* parent)
    : QWidget(parent), text_(sizeText(bytes)), weight_(weight) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    textAccessibility::install();
}

void SizeText::setBytes(std::int64_t bytes) {
    QString text = sizeText(bytes);
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    updateGeometry();
    update();
}

QFont SizeText::textFont() const {
    QFont digits = Fonts::monospacedDigits(metrics::type::callout, weight_);
    // Only the point size comes from the widget's font. The family and equal-width digits come
    // from the monospaced-digits font, and the weight comes from the constructor.
    digits.setPointSizeF(font().pointSizeF());
    return digits;
}

QSize SizeText::sizeHint() const {
    const QFontMetrics metrics(textFont());
    return {metrics.horizontalAdvance(text_) + 1, metrics.height()};
}

void SizeText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(TextView::inheritedColor(this));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void SizeText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace brimvale
