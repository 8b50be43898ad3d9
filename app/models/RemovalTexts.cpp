#include "models/RemovalTexts.h"
#include "models/DisplayText.h"

#include <QStringList>

#include <system_error>

namespace brimvale::removalTexts {
namespace {

const QString separator = QStringLiteral(" \u00B7 ");

constexpr std::size_t namedFailures = 3;

QString itemCount(std::size_t count) {
    return count == 1 ? QStringLiteral("1 item")
                      : QString::number(count) + QStringLiteral(" items");
}

// One item that stayed in the Trash, and why, in words: the two reasons met most (its place is
// taken, it is gone from the Trash) in plain words, any other as the engine gives it.
QString stayed(const ferrow::CleanOutcome::Failure& failure) {
    static const std::string taken =
        ferrow::Trasher::describe(std::make_error_code(std::errc::file_exists));
    static const std::string missing =
        ferrow::Trasher::describe(std::make_error_code(std::errc::no_such_file_or_directory));
    const QString path = QString::fromStdString(failure.path);
    if (failure.reason == taken) {
        return QStringLiteral("a file now stands at ") + path;
    }
    if (failure.reason == missing) {
        return path + QStringLiteral(" is no longer in the Trash");
    }
    return path + QStringLiteral(": ") + QString::fromStdString(failure.reason);
}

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

Toast putBack(const ferrow::Trasher::PutBackOutcome& outcome) {
    const QString restored =
        QStringLiteral("Put back ") + QString::number(outcome.restored) + QStringLiteral(" items");
    if (outcome.failures.empty()) {
        if (outcome.restored > 0) {
            return Toast::make(restored);
        }
        // An unknown record: put back in full before, or the history no longer holds it.
        return Toast::make(
            QStringLiteral("Nothing was put back: the removal is no longer in the history."),
            std::nullopt, true);
    }
    QStringList reasons;
    for (std::size_t index = 0; index < outcome.failures.size() && index < namedFailures; ++index) {
        reasons.append(stayed(outcome.failures[index]));
    }
    if (outcome.failures.size() > namedFailures) {
        reasons.append(QStringLiteral("and ") +
                       QString::number(outcome.failures.size() - namedFailures) +
                       QStringLiteral(" more"));
    }
    QString message = QStringLiteral("Couldn't put back ") + itemCount(outcome.failures.size()) +
                      QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
    if (outcome.restored > 0) {
        message = restored + QStringLiteral(". ") + message;
    }
    return Toast::make(std::move(message), std::nullopt, true);
}

} // namespace brimvale::removalTexts
