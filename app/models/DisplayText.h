#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace brimvale {

// Sizes, days and moments as the interface shows them, in the user's locale (QLocale(): the
// LANG and LC_* settings). The plain "C" locale reads as United States English.

// A byte count in the engine's units and precision (ferrow::ByteFormat: "1.5 GB", "999 KB",
// "0 bytes") with the locale's decimal separator: "1,5 GB" in German.
QString sizeText(std::int64_t bytes, const QLocale& locale = QLocale());

// A day in the locale's order with the month abbreviated: "Dec 15, 2026", "15. Dez. 2026".
QString dayText(QDate day, const QLocale& locale = QLocale());

// A moment in local time: its day as dayText, then the locale's short time without seconds
// ("Dec 15, 2026 at 2:30 PM", "15. Dez. 2026 at 14:30").
QString momentText(const QDateTime& moment, const QLocale& locale = QLocale());
QString momentText(std::chrono::system_clock::time_point moment, const QLocale& locale = QLocale());

// A count with its noun: `one` for a count of one ("1 item"), otherwise `many` with the count for
// its %1 ("0 items", "3 items"), in plain digits or, given a locale, grouped as it groups them
// ("1,024 items"). Both texts come translated whole from the caller.
QString countText(std::int64_t count, const QString& one, const QString& many,
                  const std::optional<QLocale>& grouping = std::nullopt);

} // namespace brimvale
