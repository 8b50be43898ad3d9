#pragma once

#include "host/junk/JunkRuleResult.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>

#include <cstdint>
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

    const Phase& phase() const { return phase_; }
    const std::vector<ferrow::JunkRuleResult>& results() const { return results_; }
    // The checked items by path.
    const std::set<std::string>& selected() const { return selected_; }
    // The rule whose items the item pane shows.
    const std::optional<std::string>& focusedRule() const { return focusedRule_; }

    std::int64_t totalSize() const;
    int itemCount() const;

    // Starts a scan in the model's own task, stopping the one before. Callers may ignore the
    // future, which finishes when the scan's results are stored or dropped.
    QFuture<void> scan();
    // Runs one scan as part of the task whose token is `stop`; finishes when the results are
    // stored, or dropped because `stop` was requested.
    QFuture<void> scanAndWait(std::stop_token stop);
    // Stops waiting for the running scan: done with earlier results, idle without.
    void cancel();

    void setSelected(std::set<std::string> selected);
    void setFocusedRule(std::optional<std::string> rule);

signals:
    void phaseChanged();
    void resultsChanged();
    void selectedChanged();
    void focusedRuleChanged();

private:
    void setPhase(Phase phase);
    void store(std::vector<ferrow::JunkRuleResult> results);

    EngineServices engines_;
    const Prefs& prefs_;
    Phase phase_ = Phase::idle();
    std::vector<ferrow::JunkRuleResult> results_;
    std::set<std::string> selected_;
    std::optional<std::string> focusedRule_;
    TaskSlot task_;
};

} // namespace brimvale
