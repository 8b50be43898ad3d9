#include "host/junk/JunkScanner.h"

#include "host/junk/DockerRule.h"
#include "host/junk/Simulators.h"
#include "host/shell/Shell.h"
#include "host/system/KernelFile.h"
#include "host/trash/Trasher.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"

#include <set>

namespace ferrow::JunkScanner {
namespace {

constexpr double simulatorTimeout = 120;
constexpr double dockerTimeout = 600;

CleanOutcome failed(std::string path, std::string reason) {
    CleanOutcome outcome;
    outcome.failures.push_back({std::move(path), std::move(reason)});
    return outcome;
}

CleanOutcome removed(std::int64_t size) {
    return CleanOutcome{.freed = size, .removedCount = 1, .failures = {}, .recordID = {}};
}

// The tool's error output without surrounding blanks and line breaks.
std::string reasonOf(const Shell::Output& output) {
    return std::string(trimmed(output.err));
}

[[nodiscard]] CleanOutcome deleteSimulator(const std::string& udid, std::int64_t size) {
    // Checked again here: the tool reads words such as "all" or "unavailable" as many simulators.
    if (!isSimulatorUDID(udid)) {
        return failed(udid, "Not a simulator identifier.");
    }
    const std::string xcrun = platform::Environment::current()->command("xcrun");
    const Shell::Output output = Shell::run(xcrun, {"simctl", "delete", udid}, simulatorTimeout);
    return output.succeeded() ? removed(size) : failed(udid, reasonOf(output));
}

// Docker's reclaimable space counts as freed once the system prune has run; the builder prune
// only adds what builders of their own keep, so its result alone decides nothing.
[[nodiscard]] CleanOutcome pruneDocker(std::int64_t size) {
    const auto tool = dockerCLI();
    if (!tool) {
        return failed("Docker", "The Docker command-line tool is not installed.");
    }
    const Shell::Output system =
        Shell::run(*tool, {"system", "prune", "--all", "--force"}, dockerTimeout);
    (void)Shell::run(*tool, {"builder", "prune", "--all", "--force"}, dockerTimeout);
    return system.succeeded() ? removed(size) : failed("Docker", reasonOf(system));
}

bool removesItsPath(const JunkItem& item) {
    const auto kind = item.action.kind();
    return kind == CleanAction::Kind::trash || kind == CleanAction::Kind::deletePermanently ||
           kind == CleanAction::Kind::adminDelete;
}

// The items to remove: an item whose path another item also names (two rules can find one
// folder), or that lies inside another item, goes with that item and is not removed again.
std::vector<JunkItem> withoutCovered(const std::vector<JunkItem>& items) {
    std::set<std::string> folders;
    for (const JunkItem& item : items) {
        if (removesItsPath(item)) {
            folders.insert(paths::normalized(item.url));
        }
    }
    std::set<std::string> taken;
    std::vector<JunkItem> kept;
    for (const JunkItem& item : items) {
        if (removesItsPath(item)) {
            const std::string path = paths::normalized(item.url);
            if (!taken.insert(path).second ||
                (path != "/" && paths::isSameOrInsideAny(paths::parent(path), folders))) {
                continue;
            }
        }
        kept.push_back(item);
    }
    return kept;
}

} // namespace

CleanOutcome clean(const std::vector<JunkItem>& items, const std::string& title) {
    std::vector<Trasher::Item> toTrash;
    std::vector<Trasher::Item> permanent;
    std::vector<Trasher::Item> system;
    std::vector<const JunkItem*> simulators;
    const JunkItem* docker = nullptr;
    const std::vector<JunkItem> distinct = withoutCovered(items);
    for (const JunkItem& item : distinct) {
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
            // One prune reclaims everything; further Docker items stand for nothing more.
            if (!docker) {
                docker = &item;
            }
            break;
        }
    }

    Trasher& trasher = Trasher::shared();
    CleanOutcome total = trasher.trash(toTrash, title);
    total.merge(trasher.deletePermanently(permanent, "Emptied Trash"));
    for (const JunkItem* simulator : simulators) {
        total.merge(deleteSimulator(simulator->action.udid(), simulator->size));
    }
    if (docker) {
        total.merge(pruneDocker(docker->size));
    }
    // Last, so that the password prompt appears only once everything else is done.
    if (!system.empty()) {
        total.merge(trasher.adminDelete(system, title + " (system)"));
    }
    return total;
}

} // namespace ferrow::JunkScanner
