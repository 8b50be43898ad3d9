/*
 * Shows scan progress as a ring with a gradient arc around the module icon, a title, a status
 * message and a percentage. setProgress() stores the progress, sets the message and changes the
 * arc's length, animating the change when motion is on. showEvent starts a looping spin that turns
 * the arc only while no fraction is known. The view paints the ring itself into the square that
 * RingArea reserves in the column, so paintEvent reads that child's geometry. Without a progress
 * value the arc keeps a fixed length and the message shows the starting text.
 */
#include "design/progress/ScanningView.h"

#include "design/chrome/ModuleIcon.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Motion.h"
#include "design/style/Palette.h"
#include "design/style/ShadowPainter.h"
#include "design/text/TextView.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace brimvale {

namespace {

constexpr qreal ringSide = 150;
constexpr qreal lineWidth = 12;
constexpr qreal iconSide = 64;

QString startingText() {
    return ScanningView::tr("Starting\u2026");
}

} // namespace

// The ring's square: painted by the scanning view, reserved in its layout by this widget.
class ScanningView::RingArea : public QWidget {
public:
    explicit RingArea(QWidget* parent) : QWidget(parent) {
        setFixedSize(static_cast<int>(ringSide), static_cast<int>(ringSide));
        // Mouse events pass through to the scanning view that paints this area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

ScanningView::ScanningView(const QString& title, QWidget* parent)
    : QWidget(parent), shownArc_(arcLength(std::nullopt)), ring_(new RingArea(this)),
      title_(new TextView(title)), message_(new TextView(startingText())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(metrics::space::centredGap);
    // Stretches above and below keep the group centred vertically.
    column->addStretch(1);
    column->addWidget(ring_, 0, Qt::AlignHCenter);
    title_->setTextFont(Fonts::system(metrics::type::progressTitle, QFont::DemiBold));
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    message_->setTextFont(Fonts::system(metrics::type::callout));
    message_->setColor(palette::ink2);
    message_->setAlignment(Qt::AlignCenter);
    message_->setElideMode(Qt::ElideMiddle);
    // Capping both the text width and the widget width makes long messages elide in the middle
    // instead of widening the column.
    message_->setMaximumTextWidth(420);
    message_->setMaximumWidth(420);
    column->addWidget(message_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

qreal ScanningView::arcLength(const std::optional<ferrow::ScanProgress>& progress) {
    if (progress && progress->fraction) {
        // A known fraction has a floor of 0.02, so a scan at 0% still shows a stub of arc; 0.28 is
        // the fixed length of the spinning arc when no fraction is known.
        return std::max(*progress->fraction, 0.02);
    }
    return 0.28;
}

QString ScanningView::percentText(const std::optional<ferrow::ScanProgress>& progress) {
    if (!progress || !progress->fraction) {
        return {};
    }
    const double percent = *progress->fraction * 100.0;
    // A non-finite fraction gives no text instead of a number.
    if (!std::isfinite(percent)) {
        return {};
    }
    // Truncation means 0.999 shows 99%, so only a full scan reads 100%.
    return QString::number(static_cast<long long>(std::trunc(percent))) + QLatin1Char('%');
}

bool ScanningView::determinate() const {
    return progress_ && progress_->fraction;
}

void ScanningView::setProgress(std::optional<ferrow::ScanProgress> progress) {
    progress_ = std::move(progress);
    message_->setText(progress_ ? QString::fromStdString(progress_->message) : startingText());
    const qreal target = arcLength(progress_);
    // With motion off the arc jumps to its new length at once.
    if (!Motion::enabled()) {
        shownArc_ = target;
    } else if (target != shownArc_) {
        // The animation is made once and reused. Stopping it and restarting from the length now
        // shown lets a new target take over mid-animation without a jump.
        if (arcAnimation_ == nullptr) {
            arcAnimation_ = new QVariantAnimation(this);
            arcAnimation_->setDuration(300);
            arcAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
            connect(arcAnimation_, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& v) {
                        shownArc_ = v.toReal();
                        update();
                    });
        }
        arcAnimation_->stop();
        arcAnimation_->setStartValue(shownArc_);
        arcAnimation_->setEndValue(target);
        arcAnimation_->start();
    }
    // Repaints in every case, so the percentage follows at once, and so does the arc when motion
    // is off.
    update();
}

void ScanningView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::enabled() || spinAnimation_ != nullptr) {
        return;
    }
    spinAnimation_ = new QVariantAnimation(this);
    spinAnimation_->setDuration(1100);
    spinAnimation_->setStartValue(0.0);
    spinAnimation_->setEndValue(1.0);
    spinAnimation_->setLoopCount(-1);
    connect(spinAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        spin_ = v.toReal();
        // The spin moves only an indeterminate arc, so repaints are skipped while a fraction is
        // known.
        if (!determinate()) {
            update();
        }
    });
    spinAnimation_->start();
}

qreal ScanningView::arcStartDegrees() const {
    // A determinate arc starts at 12 o'clock; an indeterminate one turns with spin_, one full turn
    // every 1.1 seconds.
    return determinate() ? 0.0 : 360.0 * spin_;
}

QRectF ScanningView::ringRect() const {
    // RingArea is a direct child, so its geometry is already in this view's coordinates.
    return QRectF(ring_->geometry());
}

void ScanningView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ModuleTheme theme = ThemeScope::of(this);
    const QRectF ring = ringRect();
    const QPointF centre = ring.center();
    // The inset of half the line width makes the stroke's outer edge meet the ring square.
    const QRectF circle =
        ring.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);

    // The track.
    painter.setPen(QPen(palette::primaryTextAt(0.08), lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);

    // The arc, clockwise from its start; the gradient runs start, end, start around the circle
    // beginning where the arc begins.
    const qreal startDegrees = arcStartDegrees();
    QPainterPath arcLine;
    const qreal qtStart = 90.0 - startDegrees; // Qt counts counter-clockwise from 3 o'clock
    arcLine.arcMoveTo(circle, qtStart);
    arcLine.arcTo(circle, qtStart, -360.0 * shownArc_);
    QPainterPathStroker stroker;
    stroker.setWidth(lineWidth);
    stroker.setCapStyle(Qt::RoundCap);
    // The arc becomes a filled outline with round caps, so the conical gradient can fill it and
    // the shadow can follow its shape.
    const QPainterPath arc = stroker.createStroke(arcLine);
    ShadowPainter::paint(painter, arc, theme.start.withOpacity(0.55), 10);
    // The gradient starts at the arc's own start angle, so the arc begins in theme.start and
    // reaches theme.end half a turn round, wherever the spin has turned it.
    QConicalGradient sweep(centre, qtStart);
    sweep.setColorAt(0, theme.start.resolve());
    sweep.setColorAt(0.5, theme.end.resolve());
    sweep.setColorAt(1, theme.start.resolve());
    painter.setPen(Qt::NoPen);
    painter.fillPath(arc, sweep);

    // The module icon with its glow.
    const QRectF icon(centre.x() - iconSide / 2, centre.y() - iconSide / 2, iconSide, iconSide);
    paintModuleIconGlow(painter, icon, theme, {0.45, 12, 4});
    paintModuleIcon(painter, icon, theme);

    // The percentage, 52 below the centre.
    const QString percent = percentText(progress_);
    // Indeterminate progress has no percentage, so nothing is drawn here.
    if (!percent.isEmpty()) {
        painter.setFont(Fonts::monospacedDigits(metrics::type::callout, QFont::DemiBold));
        painter.setPen(palette::ink2.resolve());
        const QFontMetricsF metrics(painter.font());
        const QRectF box(centre.x() - 40, centre.y() + 52 - metrics.height() / 2, 80,
                         metrics.height());
        painter.drawText(box, Qt::AlignCenter, percent);
    }
}

} // namespace brimvale
