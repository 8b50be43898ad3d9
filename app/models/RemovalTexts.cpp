#include "models/RemovalTexts.h"
#include "models/DisplayText.h"

namespace brimvale::removalTexts {
namespace {

const QString separator = QStringLiteral(" \u00B7 ");

} // namespace

QString bytes(std::int64_t bytes) {
    return sizeText(bytes);
}

Toast report(const ferrow::CleanOutcome& outcome, const QString& verb) {
    if (outcome.removedCount == 0 && !outcome.failures.empty()) {
        return Toast::make(QStringLiteral("Nothing was removed. ") +
                               QString::fromStdString(outcome.failures.front().reason),
                           std::nullopt, true);
    }
    QString message = verb + QLatin1Char(' ') + bytes(outcome.freed) + separator +
                      QString::number(outcome.removedCount) + QStringLiteral(" items");
    if (!outcome.failures.empty()) {
        message +=
            separator + QString::number(outcome.failures.size()) + QStringLiteral(" skipped");
    }
    std::optional<QString> record;
    if (outcome.recordID) {
        record = QString::fromStdString(*outcome.recordID);
    }
    return Toast::make(std::move(message), std::move(record), false);
}

QString emptyTrashMessage() {
    return QStringLiteral("Empty the Trash?");
}

QString emptyTrashInformative(const std::optional<ferrow::TrashBin::Summary>& trash) {
    if (!trash || trash->count == 0) {
        return QStringLiteral("Everything in the Trash, on this computer and connected drives, is "
                              "deleted for good. This can't be undone.");
    }
    const QString count = trash->count == 1
                              ? QStringLiteral("1 item")
                              : QString::number(trash->count) + QStringLiteral(" items");
    return count + separator + bytes(trash->size) +
           QStringLiteral(" will be deleted for good, on this computer and connected drives. "
                          "This can't be undone.");
}

QString emptied(const ferrow::CleanOutcome& outcome) {
    if (outcome.removedCount < 1) {
        return QStringLiteral("Emptied the Trash");
    }
    return QStringLiteral("Emptied the Trash") + separator + bytes(outcome.freed) + separator +
           QString::number(outcome.removedCount) + QStringLiteral(" items");
}

QString putBack(int count) {
    return QStringLiteral("Put back ") + QString::number(count) + QStringLiteral(" items");
}

} // namespace brimvale::removalTexts
