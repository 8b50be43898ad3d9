#include "models/DisplayText.h"

#include "core/ByteFormat.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace brimvale {
namespace {

QLocale readable(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

// The locale's long date without the weekday and with the month abbreviated: the medium form
// QLocale has no name for ("dddd, MMMM d, yyyy" gives "MMM d, yyyy", "dddd, d. MMMM yyyy" gives
// "d. MMM yyyy").
QString mediumDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*|[,\\s]*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

// The locale's short time, always without seconds ("h:mm:ss AP" gives "h:mm AP").
QString shortTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}"));
    format.remove(seconds);
    return format;
}

} // namespace

QString sizeText(std::int64_t bytes, const QLocale& locale) {
    const ferrow::ByteFormat::Quantity quantity = ferrow::ByteFormat::quantity(bytes);
    // The value is already rounded to its digits: the shortest form drops trailing zeros.
    return readable(locale).toString(quantity.value, 'f', QLocale::FloatingPointShortest) +
           QLatin1Char(' ') + QString::fromStdString(quantity.unit);
}

QString dayText(QDate day, const QLocale& locale) {
    const QLocale shown = readable(locale);
    return shown.toString(day, mediumDateFormat(shown));
}

QString momentText(const QDateTime& moment, const QLocale& locale) {
    const QLocale shown = readable(locale);
    const QDateTime local = moment.toLocalTime();
    return QCoreApplication::translate("DisplayText", "%1 at %2")
        .arg(dayText(local.date(), shown), shown.toString(local.time(), shortTimeFormat(shown)));
}

QString momentText(std::chrono::system_clock::time_point moment, const QLocale& locale) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    return momentText(QDateTime::fromMSecsSinceEpoch(milliseconds), locale);
}

QString countText(std::int64_t count, const QString& one, const QString& many,
                  const std::optional<QLocale>& grouping) {
    if (count == 1) {
        return one;
    }
    return many.arg(grouping ? grouping->toString(static_cast<qlonglong>(count))
                             : QString::number(count));
}

} // namespace brimvale
