#include "shell/tray/PanelTexts.h"
#include "models/DisplayText.h"

#include <cmath>
#include <limits>

namespace brimvale::panelTexts {
namespace {

QString bytes(std::int64_t count) {
    return sizeText(count);
}

// A rate cut to whole bytes; what no byte count can hold (not a number, beyond range) reads 0
// or the largest count.
std::int64_t wholeBytes(double value) {
    if (!(value > 0)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

QString cpuValue(double cpu) {
    return QString::number(static_cast<int>(cpu * 100.0)) + QStringLiteral("%");
}

int memoryPercent(const ferrow::MemoryInfo& memory) {
    if (memory.total <= 0) {
        return 0;
    }
    return static_cast<int>(
        std::lround(static_cast<double>(memory.used) / static_cast<double>(memory.total) * 100.0));
}

QString memoryValue(const ferrow::MemoryInfo& memory) {
    return QString::number(memoryPercent(memory)) + QStringLiteral("% · ") + bytes(memory.used);
}

QString pressureLine(const ferrow::MemoryInfo& memory) {
    return QStringLiteral("Pressure ") + QString::fromStdString(ferrow::rawValue(memory.pressure));
}

QString downloadRate(double bytesPerSecond) {
    return QStringLiteral("↓ ") + bytes(wholeBytes(bytesPerSecond)) + QStringLiteral("/s");
}

QString uploadRate(double bytesPerSecond) {
    return QStringLiteral("↑ ") + bytes(wholeBytes(bytesPerSecond)) + QStringLiteral("/s");
}

QString batteryValue(const ferrow::BatteryInfo& battery) {
    QString text = QString::number(battery.percent) + QStringLiteral("%");
    if (battery.isCharging) {
        text += QStringLiteral(" \u26A1\uFE0E");
    }
    return text;
}

QString batteryDetail(const ferrow::BatteryInfo& battery) {
    return QStringLiteral("Health ") + QString::number(static_cast<int>(battery.health() * 100.0)) +
           QStringLiteral("% · ") + QString::number(battery.cycleCount) + QStringLiteral(" cycles");
}

QString uptime(double seconds) {
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0;
    const auto hoursInAll = static_cast<long long>(
        std::min(whole / 3600.0, static_cast<double>(std::numeric_limits<int>::max())));
    const long long days = hoursInAll / 24;
    const long long hours = hoursInAll % 24;
    QStringList parts;
    if (days > 0) {
        parts << QString::number(days) + QStringLiteral("d");
    }
    if (hours > 0 || days == 0) {
        parts << QString::number(hours) + QStringLiteral("h");
    }
    return parts.join(QLatin1Char(' '));
}

QString freeSpace(std::int64_t available) {
    return bytes(available) + QStringLiteral(" free");
}

QString junkLine(std::int64_t junk) {
    return bytes(junk) + QStringLiteral(" of junk found in the last scan");
}

QString trashStatus(const std::optional<ferrow::TrashBin::Summary>& trash) {
    if (!trash) {
        return QStringLiteral("Size unknown");
    }
    if (trash->count == 0) {
        return QStringLiteral("Empty");
    }
    const QString count = trash->count == 1
                              ? QStringLiteral("1 item")
                              : QString::number(trash->count) + QStringLiteral(" items");
    return bytes(trash->size) + QStringLiteral(" · ") + count;
}

} // namespace brimvale::panelTexts
