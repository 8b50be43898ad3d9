/*
 * Builds the translatable texts for removal toasts, the Empty Trash confirmation and Put Back from
 * the engine's outcome structs. `report` chooses between an error toast, built from `refusals`
 * when nothing was removed, and a summary of `done`, the item count and the skipped count.
 * `putBack` names up to `namedFailures` items that stayed, through `stayed`. Parts are joined with
 * the spaced middle dot in `separator`; item counts go through Qt's plural-aware `%n`; paths go
 * through `pathtexts::shown`.
 */
#include "models/RemovalTexts.h"
#include "models/DisplayText.h"
#include "models/PathTexts.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace brimvale::removalTexts {
namespace {

const QString separator = QStringLiteral(" \u00B7 ");

// The limit on named items, per reason in `refusals` and per toast in `putBack`.
constexpr std::size_t namedFailures = 3;

QString itemCount(std::size_t count) {
    const int n = static_cast<int>(count);
    // The translation picks the singular or plural form from `n`.
    return QCoreApplication::translate("RemovalTexts", "%n item(s)", nullptr, n);
}

// One item that stayed in the Trash, and why, in words: the two reasons met most (its place is
// taken, it is gone from the Trash) in plain words, any other as the engine gives it.
QString stayed(const ferrow::CleanOutcome::Failure& failure) {
    const QString path = pathtexts::shown(failure.path);
    // Only the two common kinds get their own sentences; any other kind pairs the path with the
    // engine's reason text.
    switch (failure.kind) {
    case ferrow::FailureKind::occupied:
        return QCoreApplication::translate("RemovalTexts", "a file now stands at %1").arg(path);
    case ferrow::FailureKind::missing:
        return QCoreApplication::translate("RemovalTexts", "%1 is no longer in the Trash")
            .arg(path);
    default:
        return QCoreApplication::translate("RemovalTexts", "%1: %2")
            .arg(path, QString::fromStdString(failure.reason));
    }
}

// Why items stayed, each reason once with the items it kept (paths as the engine gives them, the
// home folder written "~"), at most three named per reason: "Permission denied: ~/a, ~/b."
QString refusals(const std::vector<ferrow::CleanOutcome::Failure>& failures) {
    // A vector is used rather than a map, so reasons keep the order in which they were first met.
    // Failures with an empty path still count their reason but name no item.
    std::vector<std::pair<std::string, QStringList>> byReason;
    for (const auto& failure : failures) {
        auto found = std::ranges::find(byReason, failure.reason,
                                       &std::pair<std::string, QStringList>::first);
        if (found == byReason.end()) {
            byReason.push_back({failure.reason, {}});
            found = std::prev(byReason.end());
        }
        if (!failure.path.empty()) {
            found->second.append(pathtexts::shown(failure.path));
        }
    }
    QStringList sentences;
    for (const auto& [reason, paths] : byReason) {
        // For example, one reason with five paths gives "Reason: ~/a, ~/b, ~/c, and 2 more." A
        // reason without paths becomes just "Reason."
        QStringList named = paths.mid(0, qsizetype(namedFailures));
        if (paths.size() > qsizetype(namedFailures)) {
            named.append(QCoreApplication::translate("RemovalTexts", "and %1 more")
                             .arg(paths.size() - qsizetype(namedFailures)));
        }
        QString sentence = QString::fromStdString(reason);
        // The reason's own trailing dot is dropped, so adding one dot below never produces "..".
        if (sentence.endsWith(QLatin1Char('.'))) {
            sentence.chop(1);
        }
        if (!named.isEmpty()) {
            sentence = QCoreApplication::translate("RemovalTexts", "%1: %2")
                           .arg(sentence, named.join(QStringLiteral(", ")));
        }
        sentences.append(sentence + QLatin1Char('.'));
    }
    return sentences.join(QLatin1Char(' '));
}

// What a removal did with its items, in the order it did it: moved them to the Trash (which
// frees nothing until the Trash is emptied), deleted them for good, or both; a removal that did
// neither (a tool's) is said by its verb. A verb with its own dot ("Uninstalled ·") still names
// the work before what became of the items.
QString done(const ferrow::CleanOutcome& outcome, const QString& verb) {
    // Something counts as moved only when a Trash record exists and more items were removed than
    // deleted. For example, 5 removed and 2 deleted, with a record, counts as both. The freed
    // bytes are then split: freed minus deletedBytes moved, deletedBytes deleted.
    const bool moved = outcome.recordID && outcome.removedCount > outcome.deletedCount;
    const bool deleted = outcome.deletedCount > 0;
    if (!moved && !deleted) {
        return QCoreApplication::translate("RemovalTexts", "%1 %2",
                                           "a verb and the amount it applies to")
            .arg(verb, bytes(outcome.freed));
    }
    QString what;
    if (moved && deleted) {
        what = QCoreApplication::translate("RemovalTexts",
                                           "Moved %1 to the Trash and deleted %2 for good")
                   .arg(bytes(outcome.freed - outcome.deletedBytes), bytes(outcome.deletedBytes));
    } else if (moved) {
        what = QCoreApplication::translate("RemovalTexts", "Moved %1 to the Trash")
                   .arg(bytes(outcome.freed));
    } else {
        what = QCoreApplication::translate("RemovalTexts", "Deleted %1 for good")
                   .arg(bytes(outcome.freed));
    }
    // A verb like "Freed" is dropped once the text says what moved or was deleted; "Uninstalled ·"
    // is kept in front of it.
    return verb.endsWith(QChar(0x00B7)) ? verb + QLatin1Char(' ') + what : what;
}

} // namespace

QString bytes(std::int64_t bytes) {
    return sizeText(bytes);
}

Toast report(const ferrow::CleanOutcome& outcome, const QString& verb) {
    // Nothing removed but something failed gives an error toast without a record, so no Put Back
    // is offered. Nothing removed and nothing failed takes the summary path instead, with a zero
    // count.
    if (outcome.removedCount == 0 && !outcome.failures.empty()) {
        return Toast::make(QCoreApplication::translate("RemovalTexts", "Nothing was removed. %1")
                               .arg(refusals(outcome.failures)),
                           std::nullopt, true);
    }
    // For example: "Moved <bytes> to the Trash · 3 items · 1 skipped".
    QString message =
        done(outcome, verb) + separator + itemCount(std::size_t(outcome.removedCount));
    QString skippedLabel;
    if (!outcome.failures.empty()) {
        skippedLabel =
            QCoreApplication::translate("RemovalTexts", "%1 skipped").arg(outcome.failures.size());
        message += separator + skippedLabel;
    }
    std::optional<QString> record;
    if (outcome.recordID) {
        record = QString::fromStdString(*outcome.recordID);
    }
    Toast toast = Toast::make(std::move(message), std::move(record), false);
    toast.skippedLabel = std::move(skippedLabel);
    // Every failure goes into the skipped list with its full reason, not only the first three.
    for (const auto& failure : outcome.failures) {
        toast.skipped.push_back(
            {pathtexts::shown(failure.path), QString::fromStdString(failure.reason)});
    }
    return toast;
}

QString stopped(const std::optional<QString>& reason) {
    // The reason is trimmed; an absent or blank reason gives the general sentence. A trailing dot
    // is dropped because the template adds its own.
    QString words = reason ? reason->trimmed() : QString();
    if (words.isEmpty()) {
        return QCoreApplication::translate("RemovalTexts", "The removal stopped unexpectedly.");
    }
    if (words.endsWith(QLatin1Char('.'))) {
        words.chop(1);
    }
    return QCoreApplication::translate("RemovalTexts", "The removal stopped unexpectedly: %1.")
        .arg(words);
}

QString emptyTrashMessage() {
    return QCoreApplication::translate("RemovalTexts", "Empty the Trash?");
}

QString emptyTrashInformative(const std::optional<ferrow::TrashBin::Summary>& trash) {
    // A count of zero is treated like an unknown Trash, because the size would say nothing.
    if (!trash || trash->count == 0) {
        return QCoreApplication::translate(
            "RemovalTexts",
            "Everything in the Trash, on this computer and connected drives, is deleted for "
            "good. This can't be undone.");
    }
    return QCoreApplication::translate(
               "RemovalTexts",
               "%1 \u00B7 %2 will be deleted for good, on this computer and connected drives. "
               "This can't be undone.")
        .arg(itemCount(std::size_t(trash->count)), bytes(trash->size));
}

QString emptied(const ferrow::CleanOutcome& outcome) {
    // A count of zero or below gives the title alone, without freed bytes or a count.
    if (outcome.removedCount < 1) {
        return QCoreApplication::translate("RemovalTexts", "Emptied the Trash");
    }
    return QCoreApplication::translate("RemovalTexts", "Emptied the Trash") + separator +
           QCoreApplication::translate("RemovalTexts", "Freed %1").arg(bytes(outcome.freed)) +
           separator + itemCount(std::size_t(outcome.removedCount));
}

QString puttingBack(std::size_t done, std::size_t total) {
    // `done` is shown as plain digits; `total` goes through `itemCount`, so the plural follows the
    // total.
    return QCoreApplication::translate("RemovalTexts", "Putting back %1 of %2\u2026")
        .arg(done)
        .arg(itemCount(total));
}

Toast putBack(const ferrow::Trasher::PutBackOutcome& outcome) {
    const QString restored = QCoreApplication::translate("RemovalTexts", "Put back %1")
                                 .arg(itemCount(std::size_t(std::max(outcome.restored, 0))));
    if (outcome.failures.empty()) {
        if (outcome.restored > 0) {
            return Toast::make(restored);
        }
        // An unknown record: put back in full before, or the history no longer holds it.
        return Toast::make(
            QCoreApplication::translate(
                "RemovalTexts", "Nothing was put back: the removal is no longer in the history."),
            std::nullopt, true);
    }
    QStringList reasons;
    // The first three failures are named in the given order, joined by "; ". Five failures give
    // three reasons and then "and 2 more".
    for (std::size_t index = 0; index < outcome.failures.size() && index < namedFailures; ++index) {
        reasons.append(stayed(outcome.failures[index]));
    }
    if (outcome.failures.size() > namedFailures) {
        reasons.append(QCoreApplication::translate("RemovalTexts", "and %1 more")
                           .arg(outcome.failures.size() - namedFailures));
    }
    QString message =
        QCoreApplication::translate("RemovalTexts", "Couldn't put back %1: %2")
            .arg(itemCount(outcome.failures.size()), reasons.join(QStringLiteral("; ")));
    // When some items went back, the restored count comes first: "Put back 2 items. Couldn't put
    // back 1 item: …".
    if (outcome.restored > 0) {
        message = QCoreApplication::translate("RemovalTexts", "%1. %2").arg(restored, message);
    }
    return Toast::make(std::move(message), std::nullopt, true);
}

} // namespace brimvale::removalTexts
