/*
 * Turns raw sample and state figures into the tray panel's display strings. Every string goes
 * through QCoreApplication::translate under the "PanelTexts" context, so translations can replace
 * any of them. Byte counts are formatted by sizeText. Rates arrive as doubles and pass through
 * wholeBytes first, so not-a-number or out-of-range rates still give a byte count.
 */
#include "shell/tray/PanelTexts.h"
#include "models/DisplayText.h"

#include <QCoreApplication>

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
    // The negated comparison also catches NaN, for which every comparison is false, along with
    // zero and negative rates.
    if (!(value > 0)) {
        return 0;
    }
    // The range is checked before the cast, because converting a double beyond the int64 range is
    // undefined behaviour.
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

QString cpuValue(double cpu) {
    return QCoreApplication::translate("PanelTexts", "%1%").arg(static_cast<int>(cpu * 100.0));
}

int memoryPercent(const ferrow::MemoryInfo& memory) {
    if (memory.total <= 0) {
        return 0;
    }
    // Rounds half away from zero: 1 byte used of 8 gives 12.5, which becomes 13.
    return static_cast<int>(
        std::lround(static_cast<double>(memory.used) / static_cast<double>(memory.total) * 100.0));
}

QString memoryValue(const ferrow::MemoryInfo& memory) {
    return QCoreApplication::translate("PanelTexts", "%1% · %2")
        .arg(QString::number(memoryPercent(memory)), bytes(memory.used));
}

QString pressureLine(const ferrow::MemoryInfo& memory) {
    return QCoreApplication::translate("PanelTexts", "Pressure %1")
        .arg(QString::fromStdString(ferrow::rawValue(memory.pressure)));
}

QString downloadRate(double bytesPerSecond) {
    return QCoreApplication::translate("PanelTexts", "↓ %1/s")
        .arg(bytes(wholeBytes(bytesPerSecond)));
}

QString uploadRate(double bytesPerSecond) {
    return QCoreApplication::translate("PanelTexts", "↑ %1/s")
        .arg(bytes(wholeBytes(bytesPerSecond)));
}

QString batteryValue(const ferrow::BatteryInfo& battery) {
    QString text = QCoreApplication::translate("PanelTexts", "%1%").arg(battery.percent);
    if (battery.isCharging) {
        // U+FE0E asks for the text form of the lightning sign rather than a coloured emoji.
        text += QStringLiteral(" \u26A1\uFE0E");
    }
    return text;
}

QString batteryDetail(const ferrow::BatteryInfo& battery) {
    return QCoreApplication::translate("PanelTexts", "Health %1% · %2 cycles")
        .arg(QString::number(static_cast<int>(battery.health() * 100.0)),
             QString::number(battery.cycleCount));
}

QString uptime(double seconds) {
    // NaN, infinities and negative values all count as 0 seconds.
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0;
    // Capping hours at the int maximum keeps the cast within range. For example, 273600 s is 76
    // hours, which splits into 3 days and 4 hours, giving "3d 4h".
    const auto hoursInAll = static_cast<long long>(
        std::min(whole / 3600.0, static_cast<double>(std::numeric_limits<int>::max())));
    const long long days = hoursInAll / 24;
    const long long hours = hoursInAll % 24;
    QStringList parts;
    if (days > 0) {
        parts << QCoreApplication::translate("PanelTexts", "%1d").arg(days);
    }
    // Hours are shown when nonzero, or when there are no days, so 48 h reads "2d" and 30 min reads
    // "0h".
    if (hours > 0 || days == 0) {
        parts << QCoreApplication::translate("PanelTexts", "%1h").arg(hours);
    }
    return parts.join(QLatin1Char(' '));
}

QString freeSpace(std::int64_t available) {
    return QCoreApplication::translate("PanelTexts", "%1 free").arg(bytes(available));
}

QString junkLine(std::int64_t junk) {
    return QCoreApplication::translate("PanelTexts", "%1 of junk found in the last scan")
        .arg(bytes(junk));
}

QString trashStatus(const std::optional<ferrow::TrashBin::Summary>& trash) {
    if (!trash) {
        return QCoreApplication::translate("PanelTexts", "Size unknown");
    }
    if (trash->count == 0) {
        return QCoreApplication::translate("PanelTexts", "Empty");
    }
    const int items = static_cast<int>(trash->count);
    // Passing the count as n lets the translation pick the singular or plural form.
    const QString count = QCoreApplication::translate("PanelTexts", "%n item(s)", nullptr, items);
    return QCoreApplication::translate("PanelTexts", "%1 · %2").arg(bytes(trash->size), count);
}

} // namespace brimvale::panelTexts
