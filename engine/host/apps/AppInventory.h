#pragma once

#include "core/ScanProgress.h"
#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "host/trash/CleanOutcome.h"

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

// The applications installed for the user: the bundles in the application folders and one level
// of sub-folders below them. Stateless.
struct AppInventory {
    // The folders searched, in order (the environment's application folders, "~/" expanded).
    static std::vector<std::string> roots();

    // Every readable bundle with an identifier, measured at most 8 at once, listed once per real
    // path and sorted by name (locale order, letter case ignored; ties keep the finding order).
    // Reports progress once, before measuring. Never fails; a cancelled scan returns what it
    // read, with sizes it did not measure as 0.
    static std::vector<InstalledApp> scan(const ProgressHandler& progress = {},
                                          std::stop_token stop = {});

    // When the application was last used: the access time of its executable, on file systems
    // that keep access times; nothing otherwise, and nothing for a bundle without an executable
    // (the folder's own access time is set by every listing, scans included).
    static std::optional<std::chrono::system_clock::time_point>
    lastUsedDate(const std::string& bundle);

    // Whether a running application of the user has exactly this bundle identifier: a process
    // whose executable lies in a bundle (the innermost one holding it) with that identifier. For
    // an AppImage, whether any process of the user runs it (see linuxapps::appImageProcesses).
    static bool isRunning(const InstalledApp& app);

    // Asks every running instance of the application to quit (SIGTERM to every process of the
    // instance, see applicationProcesses, each checked against reuse of its pid; for an AppImage
    // see linuxapps::quitAppImage). Returns how many instances were asked.
    static int quitRunningInstances(const InstalledApp& app);

    // Removes the application: first the leftovers, through the removal gate (one history record
    // titled "Removed <name> leftovers", so they can be put back), then the bundle, checked by the
    // safety gate and moved to the Trash without a record. Quits no running instance; an AppImage
    // that still runs is refused with one failure saying so, and nothing moves. A bundle that stays
    // adds one failure; the leftovers already moved stay in the Trash. A Flatpak application or a
    // package is removed by its own tool instead (linuxapps::uninstallWithTool), and only once it
    // is gone do its leftovers go to the Trash; the history then also holds "Uninstalled <name>
    // (Flatpak)" or "Uninstalled <name> (package <package>)" with nothing to put back, and the
    // outcome names no record, so that nothing offers to put the application back. Blocks while
    // the files move; never throws.
    [[nodiscard]] static CleanOutcome uninstall(const InstalledApp& app,
                                                const std::vector<Leftover>& leftovers);
};

} // namespace ferrow
