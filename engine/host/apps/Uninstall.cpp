#include "core/Paths.h"
#include "host/apps/AppInventory.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/safety/SafetyGuard.h"
#include "host/trash/Trasher.h"
#include "platform/trash/MoveToTrash.h"

namespace ferrow {

namespace {

std::vector<Trasher::Item> trashItems(const std::vector<Leftover>& leftovers) {
    std::vector<Trasher::Item> items;
    items.reserve(leftovers.size());
    for (const Leftover& leftover : leftovers) {
        items.push_back({leftover.url, leftover.size});
    }
    return items;
}

// The history's title of an application its own tool removed.
HistoryTitle uninstalledTitle(const InstalledApp& app) {
    if (app.origin == InstalledApp::Origin::package) {
        return HistoryTitle::of(CleanRecord::Kind::uninstalledPackage, {app.name, app.package});
    }
    return HistoryTitle::of(CleanRecord::Kind::uninstalledFlatpak, {app.name});
}

// A Flatpak application or a package is removed by its own tool first; its leftovers follow only
// once it is gone, so a refused or cancelled removal moves nothing at all.
[[nodiscard]] CleanOutcome uninstallWithTool(const InstalledApp& app,
                                             const std::vector<Leftover>& leftovers) {
    if (auto failure = linuxapps::uninstallWithTool(app)) {
        CleanOutcome refused;
        refused.addFailure(app.url, FailureKind::toolFailed, std::move(*failure));
        return refused;
    }
    // The application is gone for good: the history tells so with nothing to put back, and the
    // files it left go to the Trash under a record of their own, which Put Back restores.
    CleanOutcome outcome = Trasher::shared().trash(
        trashItems(leftovers), HistoryTitle::of(CleanRecord::Kind::removedLeftovers, {app.name}));
    static_cast<void>(Trasher::shared().record(uninstalledTitle(app), {{app.url, {}, app.size}}));
    // The uninstall itself offers no Put Back: restoring its files alone would bring back the
    // data of an application that is no longer there.
    outcome.recordID.reset();
    outcome.addRemoved(app.url, app.size);
    return outcome;
}

} // namespace

CleanOutcome AppInventory::uninstall(const InstalledApp& app,
                                     const std::vector<Leftover>& leftovers) {
    using Origin = InstalledApp::Origin;
    if (app.origin != Origin::bundle && app.origin != Origin::appImage) {
        return uninstallWithTool(app, leftovers);
    }
    // A running AppImage would go on running from the Trash: it must have quit first, and while it
    // runs nothing of it moves.
    if (app.origin == Origin::appImage && isRunning(app)) {
        CleanOutcome refused;
        refused.addFailure(app.url, FailureKind::busy,
                           app.name + " is still running. Quit it and try again.");
        return refused;
    }
    if (app.origin == Origin::appImage) {
        // The AppImage is one file that holds the whole application: it goes to the Trash in the
        // same record as its data, so that Put Back brings back the application with its files.
        std::vector<Trasher::Item> items = trashItems(leftovers);
        items.push_back({app.url, app.size});
        return Trasher::shared().trash(
            items, HistoryTitle::of(CleanRecord::Kind::uninstalledApp, {app.name}));
    }
    CleanOutcome outcome = Trasher::shared().trash(
        trashItems(leftovers), HistoryTitle::of(CleanRecord::Kind::removedLeftovers, {app.name}));

    // The bundle goes to the Trash without a record: Put Back of the leftovers leaves it there.
    try {
        SafetyGuard::validate(app.url);
    } catch (const SafetyGuard::Violation& refusal) {
        outcome.addFailure(app.url, FailureKind::refused, Trasher::describe(refusal, app.url));
        return outcome;
    }
    std::error_code error;
    if (platform::moveToTrash(app.url, error)) {
        outcome.addRemoved(app.url, app.size);
    } else {
        outcome.addFailure(app.url, failureKindOf(error), Trasher::describe(error, app.url));
    }
    return outcome;
}

} // namespace ferrow
