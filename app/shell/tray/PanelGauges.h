#pragma once

#include "design/style/ColorPair.h"
#include "host/system/SystemSampler.h"

#include <QWidget>

#include <deque>

class QVBoxLayout;

namespace brimvale {

class Sparkline;
class TextView;

// One gauge of the panel: a small title, the figure in semibold with digits of equal width, then
// the gauge's own content below.
class GaugeCell : public QWidget {
    Q_OBJECT
public:
    GaugeCell(const QString& title, QWidget* parent = nullptr);

    TextView* titleText() const { return title_; }
    TextView* valueText() const { return value_; }
    // Adds a widget below the figure.
    void addContent(QWidget* content);
    // A content line in the panel's small secondary text.
    TextView* addLine();

private:
    QVBoxLayout* column_;
    TextView* title_;
    TextView* value_;
};

// A thin bar filled to a fraction in a tint, over a sunk track.
class MeterBar : public QWidget {
    Q_OBJECT
public:
    explicit MeterBar(QWidget* parent = nullptr);
    void setFill(double fraction, ColorPair tint);
    double fraction() const { return fraction_; }
    ColorPair tint() const { return tint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
    ColorPair tint_;
};

// The four gauges in two rows: CPU with its history line, memory with its bar and pressure,
// network rates, and the battery (or the power supply on a machine without one).
class PanelGauges : public QWidget {
    Q_OBJECT
public:
    explicit PanelGauges(QWidget* parent = nullptr);

    void setSample(const ferrow::SystemSampler::Sample& sample,
                   const std::deque<double>& cpuHistory);

    GaugeCell* cpuCell() const { return cpu_; }
    GaugeCell* memoryCell() const { return memory_; }
    GaugeCell* networkCell() const { return network_; }
    GaugeCell* powerCell() const { return power_; }
    Sparkline* sparkline() const { return sparkline_; }
    MeterBar* memoryBar() const { return memoryBar_; }
    TextView* pressureText() const { return pressure_; }
    TextView* uploadText() const { return upload_; }
    TextView* powerDetailText() const { return powerDetail_; }

    // Amber under normal pressure, the destructive red under warning or critical.
    static ColorPair pressureTint(ferrow::MemoryInfo::Pressure pressure);

private:
    GaugeCell* cpu_;
    GaugeCell* memory_;
    GaugeCell* network_;
    GaugeCell* power_;
    Sparkline* sparkline_;
    MeterBar* memoryBar_;
    TextView* pressure_;
    TextView* upload_;
    TextView* powerDetail_;
};

} // namespace brimvale
