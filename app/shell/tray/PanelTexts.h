#pragma once

#include "host/system/BatteryInfo.h"
#include "host/system/MemoryInfo.h"
#include "host/trashbin/TrashBin.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace brimvale::panelTexts {

// The texts of the menu-bar panel, worked out from one sample or the application state.

// Whole percent of the busy fraction, truncated toward zero: 0.999 is "99%".
QString cpuValue(double cpu);
// Whole percent of the memory in use, halves away from zero (0 without a total), then the bytes
// in use: "50% · 8 GB".
int memoryPercent(const ferrow::MemoryInfo& memory);
QString memoryValue(const ferrow::MemoryInfo& memory);
// "Pressure normal", "Pressure warning", "Pressure critical".
QString pressureLine(const ferrow::MemoryInfo& memory);
// A rate in bytes per second, truncated to whole bytes: "↓ 1.5 kB/s", "↑ 0 bytes/s".
QString downloadRate(double bytesPerSecond);
QString uploadRate(double bytesPerSecond);
// "80%", with " ⚡︎" while charging.
QString batteryValue(const ferrow::BatteryInfo& battery);
// "Health 87% · 412 cycles" (health truncated to whole percent).
QString batteryDetail(const ferrow::BatteryInfo& battery);
// Seconds since start as days and hours, zero units left out, no fractions: "3d 4h", "5h",
// "2d"; "0h" in the first hour.
QString uptime(double seconds);
// "12 GB free".
QString freeSpace(std::int64_t available);
// "1.2 GB of junk found in the last scan".
QString junkLine(std::int64_t junk);
// The Trash row's status: "Size unknown" while not measured or unreadable, "Empty" for none,
// "1.2 MB · 1 item", "1.2 MB · 3 items".
QString trashStatus(const std::optional<ferrow::TrashBin::Summary>& trash);

} // namespace brimvale::panelTexts
