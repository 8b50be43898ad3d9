/*
 * A widget that paints one line of text or a wrapped block, with its colour resolved at each
 * paint. Its colour comes from its own pair or from a pair stored as a dynamic property on the
 * nearest ancestor, multiplied by its opacity. The size hints, `textRect`, `isTruncated` and
 * painting all measure with the same flags and the same width limit (the smaller of the widget
 * width and `maximumTextWidth_`). A narrower area is shifted by the horizontal alignment in the
 * same way in each of them. When wrapping, layouts query `heightForWidth`, and a resize that
 * changes the line count asks for a new layout.
 */
#include "design/text/TextView.h"

#include "design/access/TextAccessibility.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QVariant>

namespace brimvale {

namespace {

// Holds the light and dark values as a two-element list of quint32 on a container widget.
constexpr auto colorProperty = "brimvaleTextColor";

} // namespace

TextView::TextView(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    textAccessibility::install();
}

// Unchanged text returns early, so it causes no relayout, repaint or accessibility announcement.
void TextView::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
    textAccessibility::announceChange(this);
}

void TextView::setTextFont(const QFont& font) {
    setFont(font);
    updateGeometry();
    update();
}

void TextView::setColor(std::optional<ColorPair> color) {
    color_ = color;
    update();
}

void TextView::setOpacity(qreal opacity) {
    opacity_ = opacity;
    update();
}

void TextView::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

// Height-for-width is switched on only while wrapping, so layouts query `heightForWidth` only when
// lines can change with the width.
void TextView::setWordWrap(bool wrap) {
    wrap_ = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void TextView::setElideMode(Qt::TextElideMode mode) {
    elide_ = mode;
    update();
}

void TextView::setMaximumTextWidth(int width) {
    maximumTextWidth_ = width;
    updateGeometry();
    update();
}

// Stores the pair rather than a resolved colour, so each paint below resolves it anew.
void TextView::setInheritedColor(QWidget* container, const ColorPair& color) {
    container->setProperty(colorProperty,
                           QVariant::fromValue(QList<quint32>{color.light, color.dark}));
    container->update();
}

// Starts at the widget itself; the first widget holding the property wins. A missing list element
// reads as 0.
QColor TextView::inheritedColor(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant value = w->property(colorProperty);
        if (value.isValid()) {
            const auto pair = value.value<QList<quint32>>();
            return ColorPair{pair.value(0), pair.value(1)}.resolve();
        }
    }
    return widget->palette().color(widget->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText);
}

// Opacity applies to both sources and multiplies alpha: alpha 0.8 at opacity 0.5 paints at 0.4.
QColor TextView::currentColor() const {
    QColor color = color_ ? color_->resolve() : inheritedColor(this);
    color.setAlphaF(color.alphaF() * static_cast<float>(opacity_));
    return color;
}

int TextView::textFlags() const {
    return static_cast<int>(alignment_) | (wrap_ ? Qt::TextWordWrap : 0);
}

// For example, 300 available with a maximum of 200 gives 200.
int TextView::textWidthLimit(int available) const {
    return std::min(available, maximumTextWidth_);
}

QSize TextView::sizeHint() const {
    const QFontMetrics metrics(font());
    if (wrap_) {
        // Measured at the widest allowed width, so the hint is the text's natural width and
        // unwrapped height.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, textWidthLimit(QWIDGETSIZE_MAX), 0),
                                                  textFlags(), text_);
        // Once laid out, the height of the lines at the width it has: a layout that keeps the
        // height it hints (a row beside buttons) then holds every line.
        const int height = testAttribute(Qt::WA_Resized) && width() > 0
                               ? std::max(bounds.height(), heightForWidth(width()))
                               : bounds.height();
        return {std::min(bounds.width(), maximumTextWidth_), height};
    }
    // One pixel past the advance, capped by the maximum width.
    const int width = metrics.horizontalAdvance(text_) + 1;
    return {std::min(width, maximumTextWidth_), metrics.height()};
}

QSize TextView::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    if (wrap_) {
        return {0, metrics.height()};
    }
    // An eliding line can shrink to nothing; one that does not elide needs its full width.
    return {elide_ == Qt::ElideNone ? sizeHint().width() : 0, metrics.height()};
}

bool TextView::hasHeightForWidth() const {
    return wrap_;
}

int TextView::heightForWidth(int width) const {
    if (!wrap_) {
        return sizeHint().height();
    }
    const QFontMetrics metrics(font());
    return metrics.boundingRect(QRect(0, 0, textWidthLimit(width), 0), textFlags(), text_).height();
}

QRect TextView::textRect() const {
    const QFontMetrics metrics(font());
    const int width = textWidthLimit(this->width());
    const QRect area(0, 0, width, height());
    // Unwrapped text needs its advance, clipped to the limit; wrapped text needs its lines' bounds
    // at that width.
    const QRect needed =
        wrap_ ? metrics.boundingRect(QRect(0, 0, width, 0), textFlags(), text_)
              : QRect(0, 0, std::min(metrics.horizontalAdvance(text_), width), metrics.height());
    QRect placed = QStyle::alignedRect(layoutDirection(), alignment_, needed.size(), area);
    // A narrower text area is placed by the alignment within the widget, as painting does.
    if (alignment_ & Qt::AlignHCenter) {
        // For example, a widget 300 wide with a limit of 200 moves the text 50 to the right.
        placed.translate((this->width() - width) / 2, 0);
    } else if (alignment_ & Qt::AlignRight) {
        placed.translate(this->width() - width, 0);
    }
    return placed;
}

bool TextView::isTruncated() const {
    if (text_.isEmpty() || !isVisible()) {
        return false;
    }
    const QFontMetrics metrics(font());
    const int width = textWidthLimit(this->width());
    if (wrap_) {
        // Words wider than the line run past its end; lines beyond the height are cut.
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 0),
                                                  textFlags() & ~Qt::AlignVertical_Mask, text_);
        if (needed.width() > width || needed.height() > height()) {
            return true;
        }
    } else if (metrics.horizontalAdvance(text_) > width || metrics.height() > height()) {
        return true;
    }
    // The drawn text within every ancestor up to the window or a scrolled viewport.
    QRect visible = textRect();
    const QWidget* child = this;
    // Climbs until the window, or until the viewport of a scroll area, whose content is allowed to
    // extend past its edge.
    for (const QWidget* parent = parentWidget(); parent != nullptr && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (scrolled != nullptr && scrolled->viewport() == parent) {
            break;
        }
        // Moves into each parent's coordinates and keeps only the part inside that parent.
        visible = visible.translated(child->pos()) & parent->rect();
    }
    // Any ancestor clip shrinks the rectangle, which counts as truncation.
    return visible.size() != textRect().size();
}

void TextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(currentColor());
    painter.setFont(font());
    const int width = textWidthLimit(this->width());
    QRect area(0, 0, width, height());
    // A narrower text area is placed by the alignment within the widget.
    if (alignment_ & Qt::AlignHCenter) {
        area.moveLeft((this->width() - width) / 2);
    } else if (alignment_ & Qt::AlignRight) {
        area.moveLeft(this->width() - width);
    }
    if (wrap_) {
        painter.drawText(area, textFlags(), text_);
        return;
    }
    // Elides to the area's width; with `ElideNone` the full text is drawn and clipped at the edge.
    const QString shown = QFontMetrics(font()).elidedText(text_, elide_, area.width());
    painter.drawText(area, textFlags(), shown);
}

void TextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Wrapped, its lines (and so the height it hints) follow the width.
    if (wrap_ && event->size().width() != event->oldSize().width() &&
        heightForWidth(event->size().width()) != heightForWidth(event->oldSize().width())) {
        updateGeometry();
    }
}

void TextView::changeEvent(QEvent* event) {
    // A font change, including one inherited from a parent, changes every measurement above.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace brimvale
