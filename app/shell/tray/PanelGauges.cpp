/*
 * Lays out the tray's live gauges and passes each system sample on to them. GaugeCell stacks a dim
 * title, a semibold figure and any content added below it. MeterBar paints a capsule track and a
 * tinted fill. PanelGauges puts four cells in a two-by-two grid: CPU with a sparkline, memory with
 * a meter and a pressure line, network with an upload line, and power with a detail line.
 * setSample rewrites every cell from one sample, turning numbers into text through panelTexts. The
 * power cell's title is chosen per sample, so it stays empty until the first sample arrives.
 */
#include "shell/tray/PanelGauges.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/text/TextView.h"
#include "shell/tray/PanelTexts.h"
#include "shell/tray/Sparkline.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

GaugeCell::GaugeCell(const QString& title, QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(metrics::space::labelGap);
    title_ = new TextView(title, this);
    title_->setTextFont(Fonts::system(metrics::type::footnote));
    title_->setOpacity(0.55);
    column_->addWidget(title_);
    value_ = new TextView(QString(), this);
    value_->setTextFont(Fonts::monospacedDigits(metrics::type::body, QFont::DemiBold));
    // With its width hint ignored, a long figure cannot widen its grid column, so the two columns
    // keep the equal share their stretch gives them.
    value_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column_->addWidget(value_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Content goes in below whatever is already in the column, so the order of calls sets the order on
// screen.
void GaugeCell::addContent(QWidget* content) {
    column_->addWidget(content);
}

TextView* GaugeCell::addLine() {
    auto* line = new TextView(QString(), this);
    line->setTextFont(Fonts::system(metrics::type::footnote));
    line->setOpacity(0.55);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addContent(line);
    return line;
}

// Amber is the tint until the first setFill picks one.
MeterBar::MeterBar(QWidget* parent) : QWidget(parent), tint_(palette::amber) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The fraction is stored as given, and clamping happens only at paint time, so fraction() can read
// outside 0 to 1.
void MeterBar::setFill(double fraction, ColorPair tint) {
    fraction_ = fraction;
    tint_ = tint;
    update();
}

void MeterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.fillPath(shapes::capsule(track), palette::sunk.resolve());
    // A fraction of 1.3 paints a full bar; zero or a negative fraction paints only the track.
    const double shown = std::clamp(fraction_, 0.0, 1.0);
    // Skipping the fill at zero avoids drawing a capsule that has no width.
    if (shown > 0) {
        QRectF filled = track;
        filled.setWidth(track.width() * shown);
        painter.fillPath(shapes::capsule(filled), tint_.resolve());
    }
}

PanelGauges::PanelGauges(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(metrics::space::columnGap);
    grid->setVerticalSpacing(metrics::space::groupGap);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    cpu_ = new GaugeCell(tr("CPU"), this);
    // The sparkline is parented to the CPU cell because it lives inside that cell's column, not in
    // the grid.
    sparkline_ = new Sparkline(cpu_);
    cpu_->addContent(sparkline_);

    memory_ = new GaugeCell(tr("Memory"), this);
    memoryBar_ = new MeterBar(memory_);
    memory_->addContent(memoryBar_);
    pressure_ = memory_->addLine();

    network_ = new GaugeCell(tr("Network"), this);
    upload_ = network_->addLine();

    // The title stays empty here; setSample sets "Battery" or "Power" on each sample.
    power_ = new GaugeCell(QString(), this);
    powerDetail_ = power_->addLine();

    grid->addWidget(cpu_, 0, 0, Qt::AlignTop);
    grid->addWidget(memory_, 0, 1, Qt::AlignTop);
    grid->addWidget(network_, 1, 0, Qt::AlignTop);
    grid->addWidget(power_, 1, 1, Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ColorPair PanelGauges::pressureTint(ferrow::MemoryInfo::Pressure pressure) {
    return pressure == ferrow::MemoryInfo::Pressure::normal ? palette::amber : palette::discard;
}

void PanelGauges::setSample(const ferrow::SystemSampler::Sample& sample,
                            const std::deque<double>& cpuHistory) {
    cpu_->valueText()->setText(panelTexts::cpuValue(sample.cpu));
    // The history deque is copied into a vector for the sparkline, which repaints only when the
    // values differ.
    sparkline_->setValues({cpuHistory.begin(), cpuHistory.end()});

    const ferrow::MemoryInfo& memory = sample.memory;
    memory_->valueText()->setText(panelTexts::memoryValue(memory));
    // Flooring the total at 1 avoids a division by zero. A zero total gives used divided by 1,
    // which the meter then clamps at paint time. For example, 8 GB used of 16 GB fills half the
    // bar.
    memoryBar_->setFill(static_cast<double>(memory.used) /
                            static_cast<double>(std::max<std::int64_t>(memory.total, 1)),
                        pressureTint(memory.pressure));
    pressure_->setText(panelTexts::pressureLine(memory));

    network_->valueText()->setText(panelTexts::downloadRate(sample.downloadPerSecond));
    upload_->setText(panelTexts::uploadRate(sample.uploadPerSecond));

    // Without a battery in the sample, the cell switches to fixed power-supply texts.
    if (sample.battery) {
        power_->titleText()->setText(tr("Battery"));
        power_->valueText()->setText(panelTexts::batteryValue(*sample.battery));
        powerDetail_->setText(panelTexts::batteryDetail(*sample.battery));
    } else {
        power_->titleText()->setText(tr("Power"));
        power_->valueText()->setText(tr("Connected"));
        powerDetail_->setText(tr("No battery"));
    }
}

} // namespace brimvale
