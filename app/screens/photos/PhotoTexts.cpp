#include "screens/photos/PhotoTexts.h"

#include "core/ByteFormat.h"

#include <QDateTime>
#include <QLocale>

namespace brimvale::phototexts {

QString bytes(std::int64_t count) {
    return QString::fromStdString(ferrow::bytesString(count));
}

namespace {

// The locale's short time, always without seconds.
QString shortTime(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    return format;
}

} // namespace

QString dateAndTime(std::chrono::system_clock::time_point moment) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" at ") +
           locale.toString(local.time(), shortTime(locale));
}

QString selectionSummary(int count, std::int64_t size) {
    // The library here has no confirmation of its own: the screen asks, and deleted photos go to
    // the Trash, where they can be put back.
    return QStringLiteral("%1 selected · %2. You confirm before anything is deleted; photos go "
                          "to the Trash.")
        .arg(count)
        .arg(bytes(size));
}

} // namespace brimvale::phototexts
