/*
 * Lays out a lock placeholder and wrapping amber text in a padded row. It then paints the
 * amber-soft rounded background and the lock symbol into the placeholder's box itself. The
 * placeholder draws nothing; it only reserves the square that the symbol is painted over.
 */
#include "design/results/UnreadableBanner.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace brimvale {

namespace {

constexpr qreal fontSize = metrics::type::callout;

} // namespace

UnreadableBanner::UnreadableBanner(QWidget* parent)
    : QWidget(parent), lock_(new QWidget()), text_(new TextView()) {
    // The side is the symbol box for the callout size, rounded up so the symbol fits the reserved
    // square.
    const int side = static_cast<int>(std::ceil(Symbols::boxFor(fontSize)));
    lock_->setFixedSize(side, side);
    // Clicks on the empty placeholder pass through to the banner behind it.
    lock_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_->setTextFont(Fonts::system(fontSize));
    text_->setColor(palette::amberText);
    text_->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(metrics::space::bannerPadding, metrics::space::bannerPadding,
                            metrics::space::bannerPadding, metrics::space::bannerPadding);
    row->setSpacing(metrics::space::rowGap);
    row->addWidget(lock_, 0, Qt::AlignTop);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void UnreadableBanner::setText(const QString& text) {
    text_->setText(text);
    // New wrapped text can need a different height, so the layout is asked to measure again.
    updateGeometry();
}

QRectF UnreadableBanner::lockRect() const {
    return QRectF(lock_->geometry());
}

void UnreadableBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapes::rounded(QRectF(rect()), metrics::radius::banner),
                     palette::amberSoft.resolve());
    Symbols::paint(painter, lockRect(), QStringLiteral("lock.shield"),
                   palette::amberText.resolve());
}

} // namespace brimvale
