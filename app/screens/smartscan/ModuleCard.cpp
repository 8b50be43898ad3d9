/*
 * Draws each Smart Scan module as a hand-painted button and lays the cards out two to a row in a
 * grid that paints their glass backing. A card holds only its module and the two strings given
 * through setTexts. textLayout works out, from the current width, where the right-aligned value
 * sits before the chevron and how much room is left for the title and detail, and both paintEvent
 * and shownDetail use it. The grid keeps its cards in the order added and paints a glass card at
 * each card's geometry, under the tint the cards paint themselves.
 */
#include "smartscan/ModuleCard.h"

#include "design/chrome/ModuleIcon.h"
#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/surfaces/GlassCard.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace type = metrics::type;

namespace {

// Between the cards of the grid, across and down.
constexpr int cardGap = 14;

// These fonts are shared by the size hint, the layout and the painting, so what is measured is
// what is drawn.
QFont titleFont() {
    return Fonts::system(type::cardTitle, QFont::DemiBold);
}
QFont detailFont() {
    return Fonts::system(type::detail);
}
QFont valueFont() {
    return Fonts::monospacedDigits(type::stateTitle, QFont::Bold);
}

} // namespace

ModuleCard::ModuleCard(Module module, QWidget* parent) : QAbstractButton(parent), module_(module) {
    setCursor(Qt::PointingHandCursor);
    setText(title(module));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ModuleCard::setTexts(const QString& value, const QString& detail) {
    // Repeated identical texts cause no repaint, because the results screen sets every card on
    // each refresh.
    if (value == value_ && detail == detail_) {
        return;
    }
    value_ = value;
    detail_ = detail;
    // The tool tip keeps the whole detail line even when the painted one is shortened.
    setToolTip(detail);
    update();
}

// Works from the right. The chevron sits one padding in from the edge, and the value box is as
// wide as the value's text and ends 14 before the chevron. The text starts 14 past the icon, at 0
// + 14 + 40 + 14 = 68. Its width is whatever lies between there and 14 before the value box, and
// never goes below 0.
ModuleCard::TextLayout ModuleCard::textLayout() const {
    const QRectF card = cardRect();
    const qreal chevronSide = Symbols::boxFor(12);
    const qreal chevronLeft = card.right() - padding - chevronSide;
    const qreal valueWidth = QFontMetrics(valueFont()).horizontalAdvance(value_);
    const QRectF valueBox(chevronLeft - 14 - valueWidth, card.top(), valueWidth, card.height());
    const qreal left = iconRect().right() + 14;
    return {valueBox, left, std::max<qreal>(0, valueBox.left() - 14 - left)};
}

QString ModuleCard::shownDetail() const {
    const QFontMetrics metrics(detailFont());
    const int width = static_cast<int>(textLayout().textWidth);
    const QString dot = QStringLiteral(" \u00B7 ");
    QString shown = detail_;
    // Whole " · " parts are dropped from the end while the line is too wide. "12 items · 3 GB
    // safe" becomes "12 items" before any elision, and the loop stops once no separator is left.
    while (metrics.horizontalAdvance(shown) > width && shown.contains(dot)) {
        shown.truncate(shown.lastIndexOf(dot));
    }
    // Whatever still does not fit is cut with an ellipsis at the text width.
    return metrics.elidedText(shown, Qt::ElideRight, width);
}

QRectF ModuleCard::cardRect() const {
    return QRectF(rect());
}

QRectF ModuleCard::iconRect() const {
    // The icon square sits one padding in from the left and is centred vertically.
    return {cardRect().left() + padding, cardRect().center().y() - iconSize / 2.0,
            static_cast<qreal>(iconSize), static_cast<qreal>(iconSize)};
}

QSize ModuleCard::sizeHint() const {
    // The height is the padding above and below plus the taller of the 40-point icon and the title
    // line, 2 points and the detail line.
    const int text = QFontMetrics(titleFont()).height() + 2 + QFontMetrics(detailFont()).height();
    return {320, 2 * padding + std::max(iconSize, text)};
}

QSize ModuleCard::minimumSizeHint() const {
    // The tiny minimum width lets the grid's columns narrow freely, with the texts eliding to fit.
    return {10, sizeHint().height()};
}

void ModuleCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::isDark();
    const ModuleTheme look = theme(module_);
    const QRectF card = cardRect();

    // The module's colour fades out to the right over the glass.
    QLinearGradient tint(card.topLeft(), card.topRight());
    // The tint runs from the module colour at 16% opacity on the left to fully clear on the right.
    QColor start = look.start.resolve(dark);
    start.setAlphaF(0.16);
    QColor clear = start;
    clear.setAlphaF(0);
    tint.setColorAt(0, start);
    tint.setColorAt(1, clear);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(shape, tint);
    // A faint overlay on the same rounded shape marks the pressed state.
    if (isDown()) {
        painter.fillPath(shape, palette::primaryTextAt(0.05));
    }

    const QRectF icon = iconRect();
    // The glow goes down first so the icon paints over it.
    paintModuleIconGlow(painter, icon, look, IconGlow{0.4, 8, 3});
    paintModuleIcon(painter, icon, look);

    // Chevron and value on the trailing side; title over detail between.
    const qreal chevronSide = Symbols::boxFor(12);
    const QRectF chevron(card.right() - padding - chevronSide, card.center().y() - chevronSide / 2,
                         chevronSide, chevronSide);
    Symbols::paint(painter, chevron, QStringLiteral("chevron.right"), palette::ink3.resolve(dark));
    const QColor ink = TextView::inheritedColor(this);
    const TextLayout layout = textLayout();
    painter.setFont(valueFont());
    painter.setPen(ink);
    // The value is right-aligned in its box so it always ends 14 before the chevron.
    painter.drawText(layout.value, Qt::AlignRight | Qt::AlignVCenter, value_);

    const qreal left = layout.textLeft;
    const qreal textWidth = layout.textWidth;
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics detailMetrics(detailFont());
    const qreal block = titleMetrics.height() + 2 + detailMetrics.height();
    // The title and detail are centred as one block on the card's middle, with 2 points between
    // them.
    const qreal top = card.center().y() - block / 2;
    painter.setFont(titleFont());
    painter.drawText(QRectF(left, top, textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(text(), Qt::ElideRight, static_cast<int>(textWidth)));
    painter.setFont(detailFont());
    painter.setPen(palette::ink2.resolve(dark));
    painter.drawText(
        QRectF(left, top + titleMetrics.height() + 2, textWidth, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, shownDetail());
}

// The layout margins keep room for the glass shadows. Two equal stretches split the width evenly
// between the columns.
ModuleCardGrid::ModuleCardGrid(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(glassCardShadowMargins());
    grid->setHorizontalSpacing(cardGap);
    grid->setVerticalSpacing(cardGap);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void ModuleCardGrid::addCard(ModuleCard* card) {
    const int index = static_cast<int>(cards_.size());
    // The nth card goes to row n / 2 and column n % 2, so the fifth (index 4) starts row 2. The
    // cast holds because the constructor installs a QGridLayout.
    static_cast<QGridLayout*>(layout())->addWidget(card, index / 2, index % 2);
    cards_.push_back(card);
}

void ModuleCardGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ModuleCard* card : cards_) {
        // Adding a card to the layout makes it a child of this grid, so its geometry is already in
        // this widget's coordinates.
        paintGlassCard(painter, QRectF(card->geometry()), ModuleCard::cornerRadius);
    }
}

} // namespace brimvale
