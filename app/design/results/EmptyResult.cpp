/*
 * Builds a centred column of a symbol box, the title and a wrapping message, with a stretch above
 * and below so the group sits in the middle. seal_ is an empty widget that only holds the symbol's
 * square in the layout; paintEvent draws the symbol into that square's geometry on this widget.
 * The kind given at construction chooses between the amber warning triangle and the seal in the
 * theme's colours.
 */
#include "design/results/EmptyResult.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/style/ShadowPainter.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {

namespace {

const QString sealSymbol = QStringLiteral("checkmark.seal.fill");
const QString warningSymbol = QStringLiteral("exclamationmark.triangle.fill");

// The widest the message's lines run.
constexpr int messageWidth = 480;

qreal sealSide() {
    // The side of the box Symbols gives a 44-point glyph, rounded up below into the placeholder's
    // fixed size.
    return Symbols::boxFor(44);
}

} // namespace

EmptyResult::EmptyResult(const QString& title, const QString& message, QWidget* parent)
    : EmptyResult(Kind::nothingFound, title, message, parent) {}

EmptyResult::EmptyResult(Kind kind, const QString& title, const QString& message, QWidget* parent)
    : QWidget(parent), kind_(kind), seal_(new QWidget()), title_(new TextView(title)),
      message_(new TextView(message)) {
    const int side = static_cast<int>(std::ceil(sealSide()));
    seal_->setFixedSize(side, side);
    // The placeholder draws nothing, so mouse events pass through it to this widget.
    seal_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(metrics::space::pageMargin, 0, metrics::space::pageMargin, 0);
    column->setSpacing(metrics::space::itemGap);
    column->addStretch(1);
    column->addWidget(seal_, 0, Qt::AlignHCenter);
    title_->setTextFont(Fonts::system(metrics::type::stateTitle, QFont::DemiBold));
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    message_->setTextFont(Fonts::system(metrics::type::subtitle));
    message_->setColor(palette::ink2);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_->setWordWrap(true);
    // A paragraph of the page's width at most, as the module intro's.
    message_->setMaximumTextWidth(messageWidth);
    // Capping the widget as well as the text keeps the layout from stretching the message wider
    // than the lines it wraps to.
    message_->setMaximumWidth(messageWidth);
    column->addWidget(message_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QRectF EmptyResult::sealRect() const {
    // The placeholder's geometry is in this widget's coordinates, the ones paintEvent draws in.
    return QRectF(seal_->geometry());
}

void EmptyResult::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = sealRect();
    painter.setPen(Qt::NoPen);
    // With no pen, the white brush fills exactly the shapes that show through the glyph's hole.
    painter.setBrush(Qt::white);
    if (kind_ == Kind::failure) {
        // The exclamation mark is a hole in the triangle's glyph, in its middle: white
        // beneath it shows through.
        const QColor amber = palette::amber.resolve();
        const QPainterPath warning = Symbols::path(warningSymbol, box);
        // The glow goes down first so the glyph covers its centre.
        ShadowPainter::paint(painter, warning, palette::amber.withOpacity(0.45), 12, QPointF(0, 4));
        // A bar 16% of the box wide, from 38% to 80% of its height. For a 50-point box it is 8
        // wide, centred, and runs from 19 to 40 below the top.
        const QRectF mark(box.center().x() - box.width() * 0.08, box.top() + box.height() * 0.38,
                          box.width() * 0.16, box.height() * 0.42);
        // Drawn before the glyph, so the amber fill covers all of the bar except the part under
        // the hole.
        painter.drawRect(mark);
        painter.fillPath(warning, amber);
        return;
    }
    const ModuleTheme theme = ThemeScope::of(this);
    const QPainterPath seal = Symbols::path(sealSymbol, box);
    ShadowPainter::paint(painter, seal, theme.start.withOpacity(0.45), 12, QPointF(0, 4));
    // The check mark is a hole in the seal's glyph: white beneath it shows through.
    const qreal disc = box.width() * 0.5;
    // A disc half the box wide, centred, drawn before the seal so that only the part under the
    // check mark's hole stays visible.
    painter.drawEllipse(
        QRectF(box.center().x() - disc / 2, box.center().y() - disc / 2, disc, disc));
    // The seal is filled with the theme's gradient, while its glow above used the theme's start
    // colour at 45% opacity.
    painter.fillPath(seal, theme.gradient());
}

} // namespace brimvale
