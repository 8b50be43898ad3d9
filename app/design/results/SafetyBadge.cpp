/*
 * Draws the safety badge as a fixed-size widget sized from its title in a demibold footnote font
 * plus padding. It is painted as a tinted rounded rectangle with the title centred in the badge
 * colour. For cells that are painted without widgets, pixmap renders a throwaway off-screen badge
 * once for each safety, appearance and pixel ratio, and keeps the result in a cache for the whole
 * process.
 */
#include "design/results/SafetyBadge.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"

#include "design/style/Appearance.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <map>
#include <tuple>

namespace brimvale {

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 2;
constexpr qreal cornerRadius = metrics::radius::badge;

QFont badgeFont() {
    return Fonts::system(metrics::type::footnote, QFont::DemiBold);
}

} // namespace

QPixmap SafetyBadge::pixmap(ferrow::Safety safety, qreal ratio) {
    // The appearance is part of the key, so after a scheme switch a fresh pixmap is rendered
    // instead of reusing the old colours; entries are never removed.
    static std::map<std::tuple<ferrow::Safety, bool, qreal>, QPixmap> cache;
    const auto key = std::make_tuple(safety, Appearance::isDark(), ratio);
    auto found = cache.find(key);
    if (found == cache.end()) {
        SafetyBadge badge(safety);
        badge.setAttribute(Qt::WA_DontShowOnScreen);
        badge.resize(badge.sizeHint());
        // The pixmap is sized in device pixels and tagged with the ratio. At ratio 2, a 40x16
        // badge renders into 80x32 pixels but still paints as 40x16 logical.
        QPixmap pixmap(badge.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        badge.render(&pixmap, {}, {}, QWidget::DrawChildren);
        found = cache.emplace(key, pixmap).first;
    }
    return found->second;
}

SafetyBadge::SafetyBadge(ferrow::Safety safety, QWidget* parent)
    : QWidget(parent), safety_(safety) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString SafetyBadge::text() const {
    const std::string_view title = ferrow::title(safety_);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

ColorPair SafetyBadge::badgeColor(ferrow::Safety safety) {
    switch (safety) {
    case ferrow::Safety::safe:
        return palette::keep;
    case ferrow::Safety::review:
        return palette::amberText;
    case ferrow::Safety::careful:
        return palette::discard;
    }
    // Reached only for a value outside the three cases, which falls back to the review colour.
    return palette::amberText;
}

QSize SafetyBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * horizontalPadding)),
            static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding))};
}

void SafetyBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorPair pair = badgeColor(safety_);
    painter.fillPath(shapes::rounded(QRectF(rect()), cornerRadius), pair.withOpacity(0.14));
    painter.setFont(badgeFont());
    painter.setPen(pair.resolve());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

} // namespace brimvale
