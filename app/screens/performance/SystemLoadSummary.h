#pragma once

#include "design/style/ColorPair.h"

#include <QWidget>

#include <optional>

namespace ferrow {
struct MemoryInfo;
}

namespace brimvale {

class RunningAppsMonitor;
class TextView;

// One meter: a title and a value over a bar filled to a fraction in a tint, with a detail line
// in the full form.
class LoadMeter : public QWidget {
    Q_OBJECT
public:
    LoadMeter(const QString& title, bool compact, QWidget* parent = nullptr);
    void show(const QString& value, const QString& detail, double fraction, ColorPair tint);

    TextView* titleText() const { return title_; }
    TextView* valueText() const { return value_; }
    TextView* detailText() const { return detail_; }
    double fraction() const { return fraction_; }
    ColorPair tint() const { return tint_; }
    // The bar's track inside the meter.
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_;
    TextView* title_;
    TextView* value_;
    TextView* detail_ = nullptr;
    QWidget* bar_;
    double fraction_ = 0;
    ColorPair tint_;
};

// The memory and CPU meters of the shared running-applications monitor, redrawn with each
// sample. Starts no sampling of its own.
class SystemLoadSummary : public QWidget {
    Q_OBJECT
public:
    SystemLoadSummary(RunningAppsMonitor& monitor, bool compact, QWidget* parent = nullptr);

    LoadMeter* memoryMeter() const { return memory_; }
    LoadMeter* cpuMeter() const { return cpu_; }

    // A fraction as a whole percentage, halves away from zero ("13%").
    static QString percentText(double fraction);
    static ColorPair memoryTint(const std::optional<ferrow::MemoryInfo>& memory);
    static ColorPair cpuTint(double cpu);

private:
    void refresh();

    RunningAppsMonitor& monitor_;
    LoadMeter* memory_;
    LoadMeter* cpu_;
};

} // namespace brimvale
