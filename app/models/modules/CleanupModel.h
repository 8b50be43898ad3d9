#pragma once

#include "host/junk/JunkRuleResult.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "models/LastCopyGuard.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The Cleanup module: the junk scan, what it found and which items are checked.
class CleanupModel final : public QObject {
    Q_OBJECT
public:
    CleanupModel(EngineServices engines, const Prefs& prefs, QObject* parent = nullptr);
    // Stops the scan and waits for the jobs under way.
    ~CleanupModel() override;

    const Phase& phase() const { return phase_; }
    const std::vector<ferrow::JunkRuleResult>& results() const { return *results_; }
    // The same results, shared: for work on another thread that must outlive a later store.
    std::shared_ptr<const std::vector<ferrow::JunkRuleResult>> sharedResults() const {
        return results_;
    }
    // The items of the rule's result, sharing the stored results (never copied; a later scan or
    // cleanup stores new results and leaves these as they are). Empty for an unknown rule.
    std::shared_ptr<const std::vector<ferrow::JunkItem>> itemsOf(const std::string& ruleId) const;
    // The checked items by path.
    const std::set<std::string>& selected() const { return selected_; }
    // The rule whose items the item pane shows.
    const std::optional<std::string>& focusedRule() const { return focusedRule_; }

    // True while a cleanup runs.
    bool isCleaning() const { return cleaning_ > 0; }

    // The items of every result, in result order.
    std::vector<ferrow::JunkItem> allItems() const;
    std::int64_t totalSize() const;
    int itemCount() const;
    // The checked items, in result order.
    std::vector<ferrow::JunkItem> selectedItems() const;
    // The checked safe items that need no administrator password: what the Smart Scan cleans.
    std::vector<ferrow::JunkItem> safeSelectionItems() const;
    std::int64_t selectedSize() const;

    // Starts a scan in the model's own task, stopping the one before. Callers may ignore the
    // future, which finishes when the scan's results are stored or dropped.
    QFuture<void> scan();
    // Runs one scan as part of the task whose token is `stop`; finishes when the results are
    // stored, or dropped because `stop` was requested.
    QFuture<void> scanAndWait(std::stop_token stop);
    // Stops waiting for the running scan: done with earlier results, idle without.
    void cancel();

    // Removes the items through the engine under the history title `title` ("Cleanup" from the
    // Cleanup screen, "Smart Scan cleanup" from the Smart Scan), then drops from the results and
    // the selection what the outcome says is gone (see CleanOutcome::gone). Items that stayed in
    // place remain listed and checked. The application state reports the outcome.
    // Unless `lastCopies` is `remove`, an item that would take the last copy of a duplicate set
    // stays, a failure.
    QFuture<ferrow::CleanOutcome> clean(std::vector<ferrow::JunkItem> items, std::string title,
                                        LastCopies lastCopies = LastCopies::keep);
    // Why the items that a clean left in place stayed, by path, until the next scan stores new
    // results: the list marks them.
    const std::map<std::string, std::string>& skipped() const { return skipped_; }
    // The check of removals against the duplicate sets found (none until handed one).
    void setLastCopies(LastCopyGuard guard) { lastCopies_ = std::move(guard); }
    // The names of the files of which removing the items would leave no copy.
    QStringList lastCopiesTaken(const std::vector<ferrow::JunkItem>& items) const;

    // Items put back from the Trash may be junk the results listed before it was cleaned: with
    // results shown (done), the junk is looked for again in the background without a scan phase,
    // and the new results replace the old ones. Checked items stay checked while listed; nothing
    // else is checked, the restored items included. A scan or cleanup started meanwhile drops
    // it. The future finishes when the results are stored or dropped.
    QFuture<void> bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored);

    // Checks every item of the rule result, or unchecks them all when all are checked already.
    void toggleRule(const ferrow::JunkRuleResult& result);
    // True when every item of the result is checked, false when none is (or it has no items),
    // none when some are.
    std::optional<bool> ruleState(const ferrow::JunkRuleResult& result) const;

    void setSelected(std::set<std::string> selected);
    // Checks or unchecks one item by path, in place.
    void setChecked(const std::string& path, bool checked);
    void setFocusedRule(std::optional<std::string> rule);

signals:
    void phaseChanged();
    void resultsChanged();
    void selectedChanged();
    void focusedRuleChanged();
    void isCleaningChanged();
    void skippedChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void setPhase(Phase phase);
    // Stores a scan's results with their safe items (`safe`), which start checked.
    void store(std::vector<ferrow::JunkRuleResult> results, std::set<std::string> safe);
    void setResults(std::vector<ferrow::JunkRuleResult> results);
    // Focuses the first result when the focused rule is no longer among the results.
    void keepFocus();
    // Stops the background look for put back items, which a scan or cleanup makes stale.
    void stopBringingBack();
    void dropGone(const std::set<std::string>& gone);
    void setCleaning(int running);

    EngineServices engines_;
    const Prefs& prefs_;
    Phase phase_ = Phase::idle();
    // Replaced whole, never edited, so views may share it.
    std::shared_ptr<const std::vector<ferrow::JunkRuleResult>> results_ =
        std::make_shared<const std::vector<ferrow::JunkRuleResult>>();
    std::set<std::string> selected_;
    std::map<std::string, std::string> skipped_;
    std::optional<std::string> focusedRule_;
    TaskSlot task_;
    std::stop_source bringBackStop_;
    LastCopyGuard lastCopies_;
    Continuations continuations_{this};
    // Cleanups running now (the Cleanup and Smart Scan screens may each start one).
    int cleaning_ = 0;
};

} // namespace brimvale
