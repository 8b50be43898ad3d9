#pragma once

#include "host/launch/LaunchItem.h"
#include "host/trash/CleanOutcome.h"
#include "platform/desktop/Desktop.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ferrow {

// The launchd jobs of the three launch folders, and switching and removing them with launchctl
// (the environment's "launchctl" command); on a Linux desktop also its systemd units and
// autostart entries (see LinuxLaunchItems.h), switched and removed their own way. Every
// operation blocks while its commands run.
struct LaunchItems {
    // Every job of the three launch folders and of the Linux desktop, sorted by domain name, then
    // owner (plain text order; equal keys keep the reading order). Never fails: what cannot be
    // read is left out.
    static std::vector<LaunchItem> load();
    // The same over the given folders, each read as the jobs of its domain (`load` passes the
    // three launch folders).
    static std::vector<LaunchItem>
    load(const std::vector<std::pair<LaunchItem::Domain, std::string>>& folders);

    // Sorted as `load` sorts.
    static std::vector<LaunchItem> sorted(std::vector<LaunchItem> items);

    // The folder of a domain with "~/" resolved against the user's home folder.
    static std::string resolvedFolder(LaunchItem::Domain domain);

    // Switches the job on or off: agents in the user's GUI domain without a password, daemons in
    // the system domain behind one administrator prompt. Throws AdminRunner::Failure: for agents
    // when the final "disable" fails; for daemons whatever the administrator run throws; for any
    // item whose label or property-list path cannot be handed to launchctl safely.
    static void setEnabled(bool enabled, const LaunchItem& item);

    // Boots the job out of the user's login session and moves its property list to the Trash
    // under the history title `LaunchItem::removalTitle`. Never throws.
    [[nodiscard]] static CleanOutcome remove(const LaunchItem& item);

    // There is no Login Items pane here, and the desktop would hand its address to a browser:
    // nothing opens, and the answer's message says so.
    static platform::SettingsPaneAnswer openLoginItemsSettings();

    // The labels launchctl lists as disabled in the domain ("gui/501", "system").
    static std::set<std::string> disabledLabels(const std::string& domain);
    // The labels loaded in the user's login session.
    static std::set<std::string> loadedUserLabels();
};

} // namespace ferrow
