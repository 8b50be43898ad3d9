/*
 * Turns byte counts, days, moments and relative dates into interface text for a locale. Each
 * public function first passes the locale through readable, then works out its formats from the
 * result. mediumDateFormat trims the locale's long date, shortTimeFormat strips the seconds from
 * its short time, and momentText joins the two through a translated "%1 at %2". relativeDateText
 * takes a unit and count from ferrow::relativeDate, then picks a translated phrase by direction
 * and unit.
 */
#include "models/DisplayText.h"

#include "core/ByteFormat.h"
#include "core/RelativeDate.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace brimvale {
namespace {

// Every formatting function calls this first, so the C locale never reaches toString; any other
// locale passes through unchanged.
QLocale readable(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

// The locale's long date without the weekday and with the month abbreviated: the medium form
// QLocale has no name for ("dddd, MMMM d, yyyy" gives "MMM d, yyyy", "dddd, d. MMMM yyyy" gives
// "d. MMM yyyy").
QString mediumDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Matches four d's with the commas or spaces on either side, so "dddd, MMMM d, yyyy" loses
    // "dddd, " and no separator is left dangling; built once because it is static.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*|[,\\s]*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // trimmed drops any space still left at either end of the format.
    return format.trimmed();
}

// Each unit has its own translated text with %n as tr()'s count, so a language's catalogue can
// give each unit its own plural forms. Any unit no case matches gets the seconds text after the
// switch.
QString pastText(ferrow::RelativeDate::Unit unit, int n) {
    using Unit = ferrow::RelativeDate::Unit;
    switch (unit) {
    case Unit::year:
        return QCoreApplication::translate("DisplayText", "%n year(s) ago", nullptr, n);
    case Unit::month:
        return QCoreApplication::translate("DisplayText", "%n month(s) ago", nullptr, n);
    case Unit::week:
        return QCoreApplication::translate("DisplayText", "%n week(s) ago", nullptr, n);
    case Unit::day:
        return QCoreApplication::translate("DisplayText", "%n day(s) ago", nullptr, n);
    case Unit::hour:
        return QCoreApplication::translate("DisplayText", "%n hour(s) ago", nullptr, n);
    case Unit::minute:
        return QCoreApplication::translate("DisplayText", "%n minute(s) ago", nullptr, n);
    case Unit::second:
        break;
    }
    return QCoreApplication::translate("DisplayText", "%n second(s) ago", nullptr, n);
}

// The same per-unit texts as pastText, worded for a date still to come ("in %n ...").
QString futureText(ferrow::RelativeDate::Unit unit, int n) {
    using Unit = ferrow::RelativeDate::Unit;
    switch (unit) {
    case Unit::year:
        return QCoreApplication::translate("DisplayText", "in %n year(s)", nullptr, n);
    case Unit::month:
        return QCoreApplication::translate("DisplayText", "in %n month(s)", nullptr, n);
    case Unit::week:
        return QCoreApplication::translate("DisplayText", "in %n week(s)", nullptr, n);
    case Unit::day:
        return QCoreApplication::translate("DisplayText", "in %n day(s)", nullptr, n);
    case Unit::hour:
        return QCoreApplication::translate("DisplayText", "in %n hour(s)", nullptr, n);
    case Unit::minute:
        return QCoreApplication::translate("DisplayText", "in %n minute(s)", nullptr, n);
    case Unit::second:
        break;
    }
    return QCoreApplication::translate("DisplayText", "in %n second(s)", nullptr, n);
}

// The locale's short time, always without seconds ("h:mm:ss AP" gives "h:mm AP").
QString shortTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes the seconds field with the colon or dot before it: "h:mm:ss AP" gives "h:mm AP", and
    // "HH.mm.ss" gives "HH.mm".
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}"));
    format.remove(seconds);
    return format;
}

} // namespace

// The number and its unit text come from ByteFormat as they are; only the decimal separator comes
// from the locale.
QString sizeText(std::int64_t bytes, const QLocale& locale) {
    const ferrow::ByteFormat::Quantity quantity = ferrow::ByteFormat::quantity(bytes);
    // The value is already rounded to its digits: the shortest form drops trailing zeros.
    return readable(locale).toString(quantity.value, 'f', QLocale::FloatingPointShortest) +
           QLatin1Char(' ') + QString::fromStdString(quantity.unit);
}

QString dayText(QDate day, const QLocale& locale) {
    const QLocale shown = readable(locale);
    // The same readable locale gives both the format and the month names.
    return shown.toString(day, mediumDateFormat(shown));
}

QString momentText(const QDateTime& moment, const QLocale& locale) {
    const QLocale shown = readable(locale);
    // Converted first, so a moment held in UTC or another zone is shown as the user's clock reads
    // it.
    const QDateTime local = moment.toLocalTime();
    // Translated as a whole, so a language may reorder the day and the time or replace "at".
    return QCoreApplication::translate("DisplayText", "%1 at %2")
        .arg(dayText(local.date(), shown), shown.toString(local.time(), shortTimeFormat(shown)));
}

QString momentText(std::chrono::system_clock::time_point moment, const QLocale& locale) {
    // Truncated to whole milliseconds; the minutes that are shown never depend on the part
    // dropped.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    return momentText(QDateTime::fromMSecsSinceEpoch(milliseconds), locale);
}

QString relativeDateText(std::chrono::system_clock::time_point date,
                         std::chrono::system_clock::time_point now) {
    const ferrow::RelativeDate relative = ferrow::relativeDate(date, now);
    // The largest count, some hundreds of years, fits tr()'s int.
    const int count = static_cast<int>(relative.count);
    // A date that is not in the past, the present moment included, takes the "in ..." wording.
    return relative.past ? pastText(relative.unit, count) : futureText(relative.unit, count);
}

} // namespace brimvale
