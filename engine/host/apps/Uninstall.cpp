#include "host/apps/AppInventory.h"
#include "host/safety/SafetyGuard.h"
#include "host/trash/Trasher.h"
#include "host/walker/Paths.h"
#include "platform/trash/MoveToTrash.h"

namespace ferrow {

CleanOutcome AppInventory::uninstall(const InstalledApp& app,
                                     const std::vector<Leftover>& leftovers) {
    std::vector<Trasher::Item> items;
    items.reserve(leftovers.size());
    for (const Leftover& leftover : leftovers) {
        items.push_back({leftover.url, leftover.size});
    }
    CleanOutcome outcome = Trasher::shared().trash(items, "Removed " + app.name + " leftovers");

    // The bundle goes to the Trash without a record: Put Back of the leftovers leaves it there.
    try {
        SafetyGuard::validate(app.url);
    } catch (const SafetyGuard::Violation& refusal) {
        outcome.failures.push_back({url::abbreviatedPath(app.url), refusal.description()});
        return outcome;
    }
    std::error_code error;
    if (platform::moveToTrash(app.url, error)) {
        outcome.freed += app.size;
        ++outcome.removedCount;
    } else {
        outcome.failures.push_back({url::abbreviatedPath(app.url), Trasher::describe(error)});
    }
    return outcome;
}

} // namespace ferrow
