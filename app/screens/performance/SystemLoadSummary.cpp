/*
 * Draws two meters, memory and CPU, from the shared monitor's last figures. SystemLoadSummary
 * fills them once when it is built and again each time the monitor reports memory or CPU.
 * LoadMeter only stores the value, detail, fraction and tint it is given, and paints its bar
 * itself. The compact form uses smaller type and a thinner bar, and has no detail line.
 */
#include "screens/performance/SystemLoadSummary.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"
#include "models/modules/RunningAppsMonitor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Between a meter's figures, its bar and its detail line.
constexpr int meterGap = 5;

QString bytes(std::int64_t count) {
    return sizeText(count);
}

} // namespace

LoadMeter::LoadMeter(const QString& title, bool compact, QWidget* parent)
    : QWidget(parent), compact_(compact), tint_(palette::keep) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(meterGap);
    auto* top = new QHBoxLayout();
    top->setSpacing(space::smallGap);
    title_ = new TextView(title, this);
    title_->setTextFont(Fonts::system(compact ? type::caption : type::callout));
    title_->setColor(palette::ink2);
    value_ = new TextView(QString(), this);
    value_->setTextFont(
        Fonts::monospacedDigits(compact ? type::body : type::headline, QFont::Bold));
    value_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    top->addWidget(title_, 0, Qt::AlignBottom);
    top->addStretch(1);
    top->addWidget(value_, 0, Qt::AlignBottom);
    column->addLayout(top);
    // The bar is an empty widget that only reserves room in the layout. The meter paints the track
    // over its geometry and lets clicks pass through it.
    bar_ = new QWidget(this);
    bar_->setFixedHeight(compact ? 5 : 7);
    bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(bar_);
    if (!compact) {
        detail_ = new TextView(QString(), this);
        detail_->setTextFont(Fonts::system(type::caption));
        detail_->setColor(palette::ink3);
        // One line of height is kept while the text is empty, and the Ignored width stops a long
        // detail from widening the meter.
        detail_->setMinimumHeight(detail_->fontMetrics().height());
        detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(detail_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LoadMeter::show(const QString& value, const QString& detail, double fraction, ColorPair tint) {
    value_->setText(value);
    // The compact form has no detail line, so its detail is dropped.
    if (detail_ != nullptr) {
        detail_->setText(detail);
    }
    fraction_ = fraction;
    tint_ = tint;
    update();
}

QRectF LoadMeter::trackRect() const {
    return QRectF(bar_->geometry());
}

void LoadMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2.0;
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, radius, radius);
    painter.fillPath(trackShape, palette::sunk.resolve());
    // Out-of-range fractions are clamped, so 1.3 fills the whole track. NaN survives the clamp but
    // fails the test below, leaving only the track, as zero does.
    const double shown = std::clamp(fraction_, 0.0, 1.0);
    if (!(shown > 0)) {
        return;
    }
    QPainterPath fill;
    // The fill keeps the track's radius, so a 200 px track at 0.25 gets a 50 px bar with rounded
    // ends.
    fill.addRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * shown, track.height())),
                        radius, radius);
    painter.fillPath(fill, tint_.resolve());
}

SystemLoadSummary::SystemLoadSummary(RunningAppsMonitor& monitor, bool compact, QWidget* parent)
    : QWidget(parent), monitor_(monitor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? space::panelPadding : space::pageMargin);
    memory_ = new LoadMeter(tr("Memory"), compact, this);
    cpu_ = new LoadMeter(tr("CPU"), compact, this);
    row->addWidget(memory_, 1, Qt::AlignVCenter);
    row->addWidget(cpu_, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The meters are filled once now, so they show their waiting text before the monitor's first
    // report.
    refresh();
    // Either signal redraws both meters.
    connect(&monitor_, &RunningAppsMonitor::memoryChanged, this, &SystemLoadSummary::refresh);
    connect(&monitor_, &RunningAppsMonitor::cpuChanged, this, &SystemLoadSummary::refresh);
}

QString SystemLoadSummary::percentText(double fraction) {
    // For example, 0.004 gives "0%" and 1.0 gives "100%".
    return QString::number(std::lround(fraction * 100.0)) + QStringLiteral("%");
}

ColorPair SystemLoadSummary::memoryTint(const std::optional<ferrow::MemoryInfo>& memory) {
    if (!memory) {
        return palette::keep;
    }
    // Warning turns the bar amber and critical turns it to the discard tint; normal falls through
    // to the default.
    switch (memory->pressure) {
    case ferrow::MemoryInfo::Pressure::warning:
        return palette::amberText;
    case ferrow::MemoryInfo::Pressure::critical:
        return palette::discard;
    case ferrow::MemoryInfo::Pressure::normal:
        break;
    }
    return palette::keep;
}

ColorPair SystemLoadSummary::cpuTint(double cpu) {
    // The tests are strictly greater, so 0.85 is still amber and 0.6 still gets the default tint.
    if (cpu > 0.85) {
        return palette::discard;
    }
    if (cpu > 0.6) {
        return palette::amberText;
    }
    return palette::keep;
}

void SystemLoadSummary::refresh() {
    const auto& memory = monitor_.memory();
    if (memory) {
        memory_->show(percentText(memory->fraction()),
                      tr("%1 of %2 · pressure %3")
                          .arg(bytes(memory->used), bytes(memory->total),
                               QString::fromStdString(ferrow::rawValue(memory->pressure))),
                      memory->fraction(), memoryTint(memory));
    } else {
        // Before the first sample: a line that says so rather than an empty one.
        memory_->show(QStringLiteral("—"), tr("measuring…"), 0, palette::keep);
    }
    // The CPU meter is filled whether or not a memory sample exists, reading the monitor's figure
    // three times.
    cpu_->show(percentText(monitor_.cpu()), tr("all cores"), monitor_.cpu(),
               cpuTint(monitor_.cpu()));
}

} // namespace brimvale
