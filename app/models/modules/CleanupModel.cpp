#include "models/modules/CleanupModel.h"

#include "core/Sum.h"
#include "models/Prefs.h"
#include "models/kit/Observe.h"
#include "models/kit/ScanFlow.h"

#include <algorithm>

namespace brimvale {

CleanupModel::CleanupModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs) {}

std::int64_t CleanupModel::totalSize() const {
    return ferrow::sum(results_,
                       [](const ferrow::JunkRuleResult& result) { return result.size(); });
}

int CleanupModel::itemCount() const {
    int count = 0;
    for (const auto& result : results_) {
        count += static_cast<int>(result.items.size());
    }
    return count;
}

QFuture<void> CleanupModel::scan() {
    return scanAndWait(task_.restart());
}

QFuture<void> CleanupModel::scanAndWait(std::stop_token stop) {
    // Options are read as they are now: a setting changed later applies to the next scan.
    const ferrow::JunkScanOptions options = prefs_.junkOptions();
    auto engine = engines_.junk;
    return runScan<std::vector<ferrow::JunkRuleResult>>(
        this, std::move(stop),
        PhaseAccess{[this] { return phase_; }, [this](Phase phase) { setPhase(std::move(phase)); }},
        [engine, options](const ferrow::ProgressHandler& progress, std::stop_token token) {
            return engine->scan(options, progress, std::move(token));
        },
        [this](std::vector<ferrow::JunkRuleResult> results) { store(std::move(results)); });
}

void CleanupModel::cancel() {
    task_.cancel();
    setPhase(results_.empty() ? Phase::idle() : Phase::done());
}

void CleanupModel::store(std::vector<ferrow::JunkRuleResult> results) {
    setAlways(this, results_, std::move(results), &CleanupModel::resultsChanged);
    std::set<std::string> safe;
    for (const auto& result : results_) {
        for (const auto& item : result.items) {
            if (item.safety == ferrow::Safety::safe) {
                safe.insert(item.url);
            }
        }
    }
    setSelected(std::move(safe));
    const bool focusFound =
        focusedRule_ && std::ranges::any_of(results_, [this](const ferrow::JunkRuleResult& r) {
            return r.rule.id == *focusedRule_;
        });
    if (results_.empty()) {
        setFocusedRule(std::nullopt);
    } else if (!focusFound) {
        setFocusedRule(results_.front().rule.id);
    }
    setPhase(Phase::done());
}

void CleanupModel::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &CleanupModel::phaseChanged);
}

void CleanupModel::setSelected(std::set<std::string> selected) {
    setIfChanged(this, selected_, std::move(selected), &CleanupModel::selectedChanged);
}

void CleanupModel::setFocusedRule(std::optional<std::string> rule) {
    setIfChanged(this, focusedRule_, std::move(rule), &CleanupModel::focusedRuleChanged);
}

} // namespace brimvale
