/*
 * Holds the junk scan's results, the checked paths and the cleaning state; scans, cleans and quiet
 * rescans run on workers and apply their results on the GUI thread. Results sit in a shared const
 * vector that each change replaces whole, so the items itemsOf hands out outlive a later
 * replacement. A scan stores its results with the safe items checked. A clean withholds last
 * copies, records failures in skipped_ and drops what went. bringBack rescans after a Put Back and
 * keeps the checks, and stopBringingBack, called by every scan and clean, voids a rescan under
 * way.
 */
#include "models/modules/CleanupModel.h"

#include "core/Sum.h"
#include "models/Prefs.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/ScanFlow.h"

#include <algorithm>

namespace brimvale {
namespace {

// What a scan hands to the GUI thread: its results and the paths of their safe items, which
// start checked (gathered on the worker). Move-only, so the results are handed over, not copied.
struct Scanned {
    std::vector<ferrow::JunkRuleResult> results;
    std::set<std::string> safe;

    explicit Scanned(std::vector<ferrow::JunkRuleResult> found) : results(std::move(found)) {
        for (const auto& result : results) {
            for (const auto& item : result.items) {
                if (item.safety == ferrow::Safety::safe) {
                    safe.insert(item.url);
                }
            }
        }
    }
    Scanned(Scanned&&) = default;
    Scanned& operator=(Scanned&&) = default;
    Scanned(const Scanned&) = delete;
    Scanned& operator=(const Scanned&) = delete;
    ~Scanned() = default;
};

std::vector<std::string> urls(const std::vector<ferrow::JunkItem>& items) {
    std::vector<std::string> found;
    found.reserve(items.size());
    for (const auto& item : items) {
        found.push_back(item.url);
    }
    return found;
}

} // namespace

CleanupModel::CleanupModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs) {}

// The scan is cancelled and the rescan stopped before the drain, so the drain waits only for jobs
// already told to end.
CleanupModel::~CleanupModel() {
    task_.cancel();
    bringBackStop_.request_stop();
    continuations_.drain();
}

std::int64_t CleanupModel::totalSize() const {
    return ferrow::sum(*results_,
                       [](const ferrow::JunkRuleResult& result) { return result.size(); });
}

std::vector<ferrow::JunkItem> CleanupModel::allItems() const {
    std::vector<ferrow::JunkItem> items;
    items.reserve(static_cast<std::size_t>(itemCount()));
    for (const auto& result : *results_) {
        items.insert(items.end(), result.items.begin(), result.items.end());
    }
    return items;
}

std::vector<ferrow::JunkItem> CleanupModel::selectedItems() const {
    std::vector<ferrow::JunkItem> items;
    for (const auto& result : *results_) {
        for (const auto& item : result.items) {
            if (selected_.contains(item.url)) {
                items.push_back(item);
            }
        }
    }
    return items;
}

std::vector<ferrow::JunkItem> CleanupModel::safeSelectionItems() const {
    std::vector<ferrow::JunkItem> items = selectedItems();
    std::erase_if(items, [](const ferrow::JunkItem& item) {
        // Drops items not rated safe and those needing an administrator delete, even when checked.
        return item.safety != ferrow::Safety::safe ||
               item.action.kind() == ferrow::CleanAction::Kind::adminDelete;
    });
    return items;
}

std::int64_t CleanupModel::selectedSize() const {
    std::int64_t size = 0;
    for (const auto& result : *results_) {
        for (const auto& item : result.items) {
            if (selected_.contains(item.url)) {
                size += item.size;
            }
        }
    }
    return size;
}

int CleanupModel::itemCount() const {
    int count = 0;
    for (const auto& result : *results_) {
        count += static_cast<int>(result.items.size());
    }
    return count;
}

QFuture<void> CleanupModel::scan() {
    return scanAndWait(task_.restart());
}

QFuture<void> CleanupModel::scanAndWait(std::stop_token stop) {
    // A quiet rescan under way is voided first, so it cannot replace this scan's results.
    stopBringingBack();
    // Options are read as they are now: a setting changed later applies to the next scan.
    const ferrow::JunkScanOptions options = prefs_.junkOptions();
    auto engine = engines_.junk;
    return runScan<Scanned>(
        continuations_, std::move(stop),
        PhaseAccess{[this] { return phase_; }, [this](Phase phase) { setPhase(std::move(phase)); }},
        [engine, options](const ferrow::ProgressHandler& progress, std::stop_token token) {
            return Scanned(engine->scan(options, progress, std::move(token)));
        },
        [this](Scanned scanned) { store(std::move(scanned.results), std::move(scanned.safe)); });
}

void CleanupModel::cancel() {
    task_.cancel();
    // A cancelled scan falls back to idle when there are no results, or to done showing the
    // results already held.
    setPhase(results_->empty() ? Phase::idle() : Phase::done());
}

QStringList CleanupModel::lastCopiesTaken(const std::vector<ferrow::JunkItem>& items) const {
    return lastCopies_.emptiedBy(urls(items));
}

QFuture<ferrow::CleanOutcome> CleanupModel::clean(std::vector<ferrow::JunkItem> items,
                                                  std::string title, LastCopies lastCopies) {
    assertGuiThread();
    stopBringingBack();
    // A count, not a flag: overlapping cleans each add one and take it away once their outcome is
    // applied.
    setCleaning(cleaning_ + 1);
    // Last copies withheld under the given policy leave the items before the job and are reported
    // in the outcome afterwards.
    std::set<std::string> withheld = lastCopies_.withheld(urls(items), lastCopies);
    std::erase_if(
        items, [&withheld](const ferrow::JunkItem& item) { return withheld.contains(item.url); });
    auto engine = engines_.junk;
    // The whole removal runs on a worker, the administrator prompt included (it is a process of
    // its own).
    auto removal =
        continuations_.then(detached(Priority::normal,
                                     [engine, items = std::move(items), title = std::move(title)] {
                                         return engine->clean(items, title);
                                     }),
                            [this, withheld = std::move(withheld)](ferrow::CleanOutcome outcome) {
                                LastCopyGuard::reportWithheld(outcome, withheld);
                                for (const auto& failure : outcome.failures) {
                                    // A failure with no given path cannot be keyed and is left
                                    // out; a later failure of the same path replaces the reason.
                                    if (!failure.given.empty()) {
                                        skipped_.insert_or_assign(failure.given, failure.reason);
                                    }
                                }
                                if (!outcome.failures.empty()) {
                                    emit skippedChanged();
                                }
                                dropGone(outcome.gone());
                                // Decremented after dropGone, so the busy state ends with the
                                // lists already updated.
                                setCleaning(cleaning_ - 1);
                                return outcome;
                            });
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

void CleanupModel::dropGone(const std::set<std::string>& gone) {
    if (gone.empty()) {
        return;
    }
    // The held results are shared and const, so a copy is edited and then set whole.
    std::vector<ferrow::JunkRuleResult> kept = *results_;
    for (auto& result : kept) {
        std::erase_if(result.items,
                      [&gone](const ferrow::JunkItem& item) { return gone.contains(item.url); });
    }
    // A rule left without items goes, unless its access was denied, which keeps it listed.
    std::erase_if(kept, [](const ferrow::JunkRuleResult& result) {
        return result.items.empty() && !result.accessDenied;
    });
    setResults(std::move(kept));
    bool unchecked = false;
    for (const auto& path : gone) {
        // The erase sits left of ||, so it runs for every path even after one has succeeded.
        unchecked = selected_.erase(path) > 0 || unchecked;
    }
    if (unchecked) {
        emit selectedChanged();
    }
}

void CleanupModel::toggleRule(const ferrow::JunkRuleResult& result) {
    assertGuiThread();
    // All checked means uncheck all, otherwise check all; a rule without items counts as all
    // checked and changes nothing.
    const bool allChecked = std::ranges::all_of(result.items, [this](const ferrow::JunkItem& item) {
        return selected_.contains(item.url);
    });
    bool changed = false;
    for (const auto& item : result.items) {
        changed =
            (allChecked ? selected_.erase(item.url) > 0 : selected_.insert(item.url).second) ||
            changed;
    }
    if (changed) {
        emit selectedChanged();
    }
}

// Returns nullopt as soon as the items are mixed, true when all are checked, false when none are
// or the rule is empty. Example: checked then unchecked gives nullopt at the second item.
std::optional<bool> CleanupModel::ruleState(const ferrow::JunkRuleResult& result) const {
    bool any = false;
    bool all = true;
    for (const auto& item : result.items) {
        const bool checked = selected_.contains(item.url);
        any = any || checked;
        all = all && checked;
        if (any && !all) {
            return std::nullopt;
        }
    }
    return any;
}

void CleanupModel::setCleaning(int running) {
    const bool was = isCleaning();
    cleaning_ = running;
    // Signals only when isCleaning() itself flips, not on every change of the count.
    if (was != isCleaning()) {
        emit isCleaningChanged();
    }
}

std::shared_ptr<const std::vector<ferrow::JunkItem>>
CleanupModel::itemsOf(const std::string& ruleId) const {
    const auto found = std::ranges::find(*results_, ruleId,
                                         [](const ferrow::JunkRuleResult& r) { return r.rule.id; });
    if (found == results_->end()) {
        // An unknown rule gets a fresh empty list rather than null.
        return std::make_shared<const std::vector<ferrow::JunkItem>>();
    }
    // The aliasing constructor shares ownership of the whole results vector while pointing at one
    // rule's items, so they stay valid after setResults replaces results_.
    return {results_, &found->items};
}

void CleanupModel::setResults(std::vector<ferrow::JunkRuleResult> results) {
    setAlways(this, results_,
              std::make_shared<const std::vector<ferrow::JunkRuleResult>>(std::move(results)),
              &CleanupModel::resultsChanged);
}

void CleanupModel::store(std::vector<ferrow::JunkRuleResult> results, std::set<std::string> safe) {
    // A new scan forgets earlier skips, signalling only when there were any.
    if (!skipped_.empty()) {
        skipped_.clear();
        emit skippedChanged();
    }
    setResults(std::move(results));
    setSelected(std::move(safe));
    // Focus is settled after the results change and before the phase, so done is announced with a
    // valid focus.
    keepFocus();
    setPhase(Phase::done());
}

void CleanupModel::keepFocus() {
    // Focus stays on its rule while that rule is present; otherwise it moves to the first rule, or
    // to none when there are no results.
    const bool focusFound =
        focusedRule_ && std::ranges::any_of(*results_, [this](const ferrow::JunkRuleResult& r) {
            return r.rule.id == *focusedRule_;
        });
    if (results_->empty()) {
        setFocusedRule(std::nullopt);
    } else if (!focusFound) {
        setFocusedRule(results_->front().rule.id);
    }
}

void CleanupModel::stopBringingBack() {
    // The old source is stopped and replaced, so rescans already started see the stop while later
    // ones get a fresh token.
    bringBackStop_.request_stop();
    bringBackStop_ = std::stop_source{};
}

QFuture<void> CleanupModel::bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
    assertGuiThread();
    // Skipped when nothing came back, when no finished scan is shown, or while a clean runs; the
    // ready future lets the caller go on.
    if (restored.empty() || !phase_.isDone() || isCleaning()) {
        return QtFuture::makeReadyFuture();
    }
    const ferrow::JunkScanOptions options = prefs_.junkOptions();
    auto engine = engines_.junk;
    // Not const: the job takes its copy by a move (see detached).
    std::stop_token stop = bringBackStop_.get_token();
    return continuations_.then(
        detached(Priority::utility,
                 [engine, options, stop] { return engine->scan(options, {}, stop); }),
        [this, stop](std::vector<ferrow::JunkRuleResult> results) {
            // Dropped when a scan or clean has since called stopBringingBack, or when the phase
            // has left done.
            if (stop.stop_requested() || !phase_.isDone()) {
                return;
            }
            // Unlike store, only checks on paths still present carry over; safe items that came
            // back are not checked anew.
            std::set<std::string> stillChecked;
            for (const auto& result : results) {
                for (const auto& item : result.items) {
                    if (selected_.contains(item.url)) {
                        stillChecked.insert(item.url);
                    }
                }
            }
            setResults(std::move(results));
            setSelected(std::move(stillChecked));
            keepFocus();
        });
}

void CleanupModel::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &CleanupModel::phaseChanged);
}

void CleanupModel::setSelected(std::set<std::string> selected) {
    setIfChanged(this, selected_, std::move(selected), &CleanupModel::selectedChanged);
}

void CleanupModel::setChecked(const std::string& path, bool checked) {
    assertGuiThread();
    // Signals only when the insert added the path or the erase removed it.
    const bool changed = checked ? selected_.insert(path).second : selected_.erase(path) > 0;
    if (changed) {
        emit selectedChanged();
    }
}

void CleanupModel::setFocusedRule(std::optional<std::string> rule) {
    setIfChanged(this, focusedRule_, std::move(rule), &CleanupModel::focusedRuleChanged);
}

} // namespace brimvale
