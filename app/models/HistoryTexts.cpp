/*
 * Builds a history record's title in the user's language from word patterns filled in with the
 * record's stored values. valuesOf and words must agree, kind by kind, on how many %N placeholders
 * there are. title uses the stored title whenever a pattern cannot be filled.
 */
#include "models/HistoryTexts.h"

#include <QCoreApplication>

namespace brimvale::historyTexts {
namespace {

// How many values the words of a kind take.
std::size_t valuesOf(ferrow::CleanRecord::Kind kind) {
    using Kind = ferrow::CleanRecord::Kind;
    // The count must equal the placeholders in words: a package takes a name and a package name.
    // Each kind that reaches the break gets 1.
    switch (kind) {
    case Kind::emptiedTrash:
        return 0;
    case Kind::uninstalledPackage:
        return 2;
    case Kind::uninstalledFlatpak:
    case Kind::removedLeftovers:
    case Kind::removedStartupItem:
    case Kind::uninstalledApp:
        break;
    }
    return 1;
}

QString words(ferrow::CleanRecord::Kind kind) {
    using Kind = ferrow::CleanRecord::Kind;
    switch (kind) {
    case Kind::emptiedTrash:
        return QCoreApplication::translate("HistoryTexts", "Emptied Trash");
    case Kind::uninstalledPackage:
        return QCoreApplication::translate("HistoryTexts", "Uninstalled %1 (package %2)");
    case Kind::uninstalledFlatpak:
        return QCoreApplication::translate("HistoryTexts", "Uninstalled %1 (Flatpak)");
    case Kind::removedLeftovers:
        return QCoreApplication::translate("HistoryTexts", "Removed %1 leftovers");
    case Kind::uninstalledApp:
        return QCoreApplication::translate("HistoryTexts", "Uninstalled %1");
    case Kind::removedStartupItem:
        break;
    }
    return QCoreApplication::translate("HistoryTexts", "Removed startup item %1");
}

} // namespace

QString title(const ferrow::CleanRecord& record) {
    // With fewer values than placeholders, a raw "%2" would show, so the stored title is used
    // instead; extra values are ignored.
    if (!record.kind || record.values.size() < valuesOf(*record.kind)) {
        return QString::fromStdString(record.title);
    }
    QString text = words(*record.kind);
    // arg fills the lowest-numbered placeholder left, so values[0] becomes %1 and values[1]
    // becomes %2.
    for (std::size_t i = 0; i < valuesOf(*record.kind); ++i) {
        text = text.arg(QString::fromStdString(record.values[i]));
    }
    return text;
}

} // namespace brimvale::historyTexts
