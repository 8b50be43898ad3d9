#include "screens/photos/PhotoTexts.h"

#include "models/DisplayText.h"

#include <QCoreApplication>

#include <cmath>

namespace brimvale::phototexts {

QString bytes(std::int64_t count) {
    return sizeText(count);
}

QString dateAndTime(std::chrono::system_clock::time_point moment) {
    return momentText(moment);
}

QString duration(double seconds) {
    // Past a thousand hours a header is damaged rather than the film that long.
    if (!std::isfinite(seconds) || seconds < 1 || seconds >= 3.6e6) {
        return {};
    }
    const auto whole = static_cast<long long>(std::floor(seconds));
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    if (hours > 0) {
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString selectionSummary(int count, std::int64_t size) {
    // The library here has no confirmation of its own: the screen asks, and deleted photos go to
    // the Trash, where they can be put back.
    return QCoreApplication::translate("PhotoTexts",
                                       "%1 selected · %2. You confirm before anything is deleted; "
                                       "photos go to the Trash.")
        .arg(QString::number(count), bytes(size));
}

} // namespace brimvale::phototexts
