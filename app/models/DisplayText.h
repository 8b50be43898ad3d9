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

// A date relative to `now` in words, the largest whole unit that fits (ferrow::relativeDate):
// "3 weeks ago", "1 day ago", "in 2 hours", "in 0 seconds" for the present moment.
QString relativeDateText(std::chrono::system_clock::time_point date,
                         std::chrono::system_clock::time_point now);

// A count with its noun is one translated text with the count as tr()'s n: tr("%n item(s)",
// nullptr, n) ("1 item", "3 items", from the English catalogue's forms), or "%Ln" for the count
// grouped as the locale groups it ("1,024 items").

} // namespace brimvale
