// The removal side of the application state: reports, Empty Trash, Put Back, the history and the
// removals under way.
#include "models/AppModel.h"

#include "models/RemovalTexts.h"
#include "models/kit/GuiThread.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/Pools.h"
#include "models/modules/ClutterModel.h"

#include <QFuture>

#include <memory>

namespace brimvale {
namespace {

// Whether the Trash holds an item of the record with that id. Blocking.
bool holdsSomethingOf(TrashEngine& engine, const std::string& recordID) {
    for (const ferrow::CleanRecord& record : engine.history()) {
        if (record.id == recordID) {
            return engine.standing(record) == RecordStanding::inTrash;
        }
    }
    return false; // put back in full already, or the history is unreadable
}

// The history with where the items of each record are now. Blocking.
std::vector<HistoryItem> readHistory(TrashEngine& engine) {
    std::vector<HistoryItem> items;
    for (ferrow::CleanRecord& record : engine.history()) {
        const RecordStanding standing = engine.standing(record);
        items.push_back({std::move(record), standing});
    }
    return items;
}

// A Put Back of at least this many items shows how far it got.
constexpr std::size_t progressShownFrom = 100;

// Hands a Put Back's progress on as a text, once per hundredth of the way.
ferrow::Trasher::PutBackProgress putBackProgress(ferrow::ProgressHandler shown) {
    return [shown = std::move(shown), last = std::size_t(0)](std::size_t done,
                                                             std::size_t total) mutable {
        const std::size_t hundredths = done * 100 / total;
        if (total < progressShownFrom || done == total || (done > 1 && hundredths == last)) {
            return;
        }
        last = hundredths;
        shown({double(done) / double(total), removalTexts::puttingBack(done, total).toStdString()});
    };
}

} // namespace

void AppModel::report(const ferrow::CleanOutcome& outcome, const QString& verb) {
    assertGuiThread();
    refreshSystemState();
    // What went leaves My Clutter's lists too, whichever module removed it (the Smart Scan's
    // card counts them).
    clutter_->forgetRemoved(outcome.gone());
    setToast(removalTexts::report(outcome, verb));
    reviewPutBackOffer();
}

void AppModel::reviewPutBackOffer() {
    assertGuiThread();
    if (!toast_ || !toast_->offersPutBack()) {
        return;
    }
    const QString recordID = *toast_->recordID;
    auto engine = engines_.trash;
    continuations_.then(
        detached(Priority::utility,
                 [engine, id = recordID.toStdString()] { return holdsSomethingOf(*engine, id); }),
        [this, recordID](bool inTrash) {
            // The toast keeps its id and its time; only the offer goes.
            if (!inTrash && toast_ && toast_->recordID == recordID) {
                toast_->recordID.reset();
                emit toastChanged();
            }
        });
}

QFuture<void> AppModel::confirmEmptyTrash() {
    assertGuiThread();
    if (hooks_.activate) {
        hooks_.activate();
    }
    const bool confirmed = hooks_.confirmEmptyTrash &&
                           hooks_.confirmEmptyTrash(removalTexts::emptyTrashMessage(),
                                                    removalTexts::emptyTrashInformative(trash_));
    if (!confirmed) {
        return QtFuture::makeReadyFuture();
    }
    return emptyTrash();
}

QFuture<void> AppModel::emptyTrash() {
    assertGuiThread();
    setEmptyingTrash(true);
    auto engine = engines_.trash;
    auto emptying = continuations_.then(
        detached(Priority::normal, [engine] { return engine->empty(); }),
        [this](const Result<ferrow::CleanOutcome>& result) {
            if (result.ok()) {
                refreshSystemState();
                setToast(Toast::make(removalTexts::emptied(result.value())));
            } else {
                setToast(Toast::make(result.failure().description, std::nullopt, true));
            }
            setEmptyingTrash(false);
        });
    removals_->hold(emptying);
    return emptying;
}

QFuture<int> AppModel::putBack(const QString& recordID) {
    assertGuiThread();
    auto engine = engines_.trash;
    // Reports after the outcome was shown are too late to show.
    auto ended = std::make_shared<bool>(false);
    auto shown = guiThreadProgress(this, [this, ended](const ferrow::ScanProgress& progress) {
        if (!*ended) {
            setToast(Toast::lasting(QString::fromStdString(progress.message)));
        }
    });
    auto restoring = continuations_.then(
        detached(Priority::normal,
                 [engine, id = recordID.toStdString(), shown = std::move(shown)] {
                     return engine->putBackWithReasons(id, putBackProgress(shown));
                 }),
        [this, ended](const ferrow::Trasher::PutBackOutcome& outcome) {
            *ended = true;
            setToast(removalTexts::putBack(outcome));
            refreshSystemState();
            if (!outcome.restoredEntries.empty()) {
                emit itemsPutBack(outcome.restoredEntries);
            }
            return outcome.restored;
        });
    removals_->hold(QFuture<void>(restoring));
    return restoring;
}

QFuture<std::vector<HistoryItem>> AppModel::loadHistory() {
    assertGuiThread();
    auto engine = engines_.trash;
    return continuations_.then(
        detached(Priority::userInitiated, [engine] { return readHistory(*engine); }),
        [](std::vector<HistoryItem> items) { return items; });
}

} // namespace brimvale
