#include "host/junk/JunkScanner.h"

#include "core/Paths.h"
#include "host/junk/DockerRule.h"
#include "host/junk/Simulators.h"
#include "host/shell/Shell.h"
#include "host/system/KernelFile.h"
#include "host/trash/Trasher.h"
#include "platform/Environment.h"

#include <set>
#include <utility>

namespace ferrow::JunkScanner {
namespace {

constexpr double simulatorTimeout = 120;
constexpr double dockerTimeout = 600;

// The failure of an item removed by a tool, shown under the tool's name for it.
CleanOutcome failed(const JunkItem& item, std::string shown, FailureKind kind, std::string reason) {
    CleanOutcome outcome;
    outcome.failures.push_back({std::move(shown), std::move(reason), kind, item.url});
    return outcome;
}

CleanOutcome removed(const JunkItem& item) {
    CleanOutcome outcome;
    outcome.addRemoved(item.url, item.size);
    return outcome;
}

// The tool's error output without surrounding blanks and line breaks.
std::string reasonOf(const Shell::Output& output) {
    return std::string(trimmed(output.err));
}

// A tool that could not be started is missing; one that ran, failed.
FailureKind kindOf(const Shell::Output& output) {
    return output.status == -1 ? FailureKind::toolMissing : FailureKind::toolFailed;
}

[[nodiscard]] CleanOutcome deleteSimulator(const JunkItem& item) {
    const std::string& udid = item.action.udid();
    // Checked again here: the tool reads words such as "all" or "unavailable" as many simulators.
    if (!isSimulatorUDID(udid)) {
        return failed(item, udid, FailureKind::refused, "Not a simulator identifier.");
    }
    const std::string xcrun = platform::Environment::current()->command("xcrun");
    const Shell::Output output = Shell::run(xcrun, {"simctl", "delete", udid}, simulatorTimeout);
    return output.succeeded() ? removed(item)
                              : failed(item, udid, kindOf(output), reasonOf(output));
}

// Docker's reclaimable space counts as freed once the system prune has run; the builder prune
// only adds what builders of their own keep, so its result alone decides nothing. The failure is
// shown as "Docker".
[[nodiscard]] CleanOutcome pruneDocker(const JunkItem& item) {
    const auto tool = dockerCLI();
    if (!tool) {
        return failed(item, "Docker", FailureKind::toolMissing,
                      "The Docker command-line tool is not installed.");
    }
    const Shell::Output system =
        Shell::run(*tool, {"system", "prune", "--all", "--force"}, dockerTimeout);
    (void)Shell::run(*tool, {"builder", "prune", "--all", "--force"}, dockerTimeout);
    return system.succeeded() ? removed(item)
                              : failed(item, "Docker", kindOf(system), reasonOf(system));
}

bool removesItsPath(const JunkItem& item) {
    const auto kind = item.action.kind();
    return kind == CleanAction::Kind::trash || kind == CleanAction::Kind::deletePermanently ||
           kind == CleanAction::Kind::adminDelete;
}

// The items to remove, and those left out: an item whose path another item also names (two
// rules can find one folder), or that lies inside another item, goes with that item and is not
// removed again; a Docker item after the first stands for nothing more than the one prune.
struct Distinct {
    std::vector<JunkItem> kept;
    std::vector<JunkItem> covered;
};

Distinct distinct(const std::vector<JunkItem>& items) {
    std::set<std::string> folders;
    for (const JunkItem& item : items) {
        if (removesItsPath(item)) {
            folders.insert(paths::normalized(item.url));
        }
    }
    std::set<std::string> taken;
    bool pruned = false;
    Distinct out;
    for (const JunkItem& item : items) {
        bool isCovered = false;
        if (removesItsPath(item)) {
            const std::string path = paths::normalized(item.url);
            isCovered = !taken.insert(path).second ||
                        (path != "/" && paths::isSameOrInsideAny(paths::parent(path), folders));
        } else if (item.action.kind() == CleanAction::Kind::dockerPrune) {
            isCovered = std::exchange(pruned, true);
        }
        (isCovered ? out.covered : out.kept).push_back(item);
    }
    return out;
}

// Names among the removed items those left out that went with a removed one: a path inside (or
// the same as) a removed folder, a further Docker item once the prune ran.
void addCovered(CleanOutcome& outcome, const std::vector<JunkItem>& covered, bool pruned) {
    std::set<std::string> gone;
    for (const std::string& path : outcome.removed) {
        gone.insert(paths::normalized(path));
    }
    for (const JunkItem& item : covered) {
        const bool went = item.action.kind() == CleanAction::Kind::dockerPrune
                              ? pruned
                              : paths::isSameOrInsideAny(paths::normalized(item.url), gone);
        if (went) {
            outcome.removed.push_back(item.url);
        }
    }
}

} // namespace

CleanOutcome clean(const std::vector<JunkItem>& items, const std::string& title) {
    std::vector<Trasher::Item> toTrash;
    std::vector<Trasher::Item> permanent;
    std::vector<Trasher::Item> system;
    std::vector<const JunkItem*> simulators;
    const JunkItem* docker = nullptr;
    const Distinct chosen = distinct(items);
    for (const JunkItem& item : chosen.kept) {
        switch (item.action.kind()) {
        case CleanAction::Kind::trash:
            toTrash.push_back({item.url, item.size});
            break;
        case CleanAction::Kind::deletePermanently:
            permanent.push_back({item.url, item.size});
            break;
        case CleanAction::Kind::adminDelete:
            system.push_back({item.url, item.size});
            break;
        case CleanAction::Kind::deleteSimulator:
            simulators.push_back(&item);
            break;
        case CleanAction::Kind::dockerPrune:
            docker = &item;
            break;
        }
    }

    Trasher& trasher = Trasher::shared();
    CleanOutcome total = trasher.trash(toTrash, title);
    total.merge(
        trasher.deletePermanently(permanent, HistoryTitle::of(CleanRecord::Kind::emptiedTrash)));
    for (const JunkItem* simulator : simulators) {
        total.merge(deleteSimulator(*simulator));
    }
    bool pruned = false;
    if (docker) {
        const CleanOutcome prune = pruneDocker(*docker);
        pruned = prune.removedCount > 0;
        total.merge(prune);
    }
    // Last, so that the password prompt appears only once everything else is done.
    if (!system.empty()) {
        total.merge(trasher.adminDelete(system, title + " (system)"));
    }
    addCovered(total, chosen.covered, pruned);
    return total;
}

} // namespace ferrow::JunkScanner
