#pragma once

#include "host/launch/LaunchItem.h"
#include "host/trash/CleanOutcome.h"

#include <string>
#include <vector>

// The jobs of a Linux desktop's login and system start: the user's systemd units
// (~/.config/systemd/user) and autostart entries (~/.config/autostart) as the user's agents, the
// system's autostart entries (/etc/xdg/autostart) as agents for all users, and the system's
// service units as daemons.
namespace ferrow::linuxlaunch {

// Every unit and entry, unsorted. The service managers are asked over D-Bus (see
// platform/systemd/ServiceManager.h): the user's and the system's unit file states, and their
// loaded units for each unit's description and running state (`LaunchItem::runningState`). A unit
// a manager does not answer for counts as enabled when a ".wants" or ".requires" folder links
// it. A system unit alias (a link to a unit of another name) is listed once, as the unit it leads
// to. A job whose program is named without a path and not installed has it as
// `uninstalledProgram`. A user entry with the name of a system entry is that entry's switch, not
// an agent of its own: the system entry is listed with the user copy's state. Never fails.
std::vector<LaunchItem> load();

// Units: the user's switched by the user's service manager (EnableUnitFiles or
// DisableUnitFiles, then Reload); the system's by the administrator helper's "switch-service"
// behind a prompt naming the unit. Autostart entries: "Hidden" set in the user's entry (written
// atomically), or in a user copy of a system entry. Throws AdminRunner::Failure when the manager
// or the helper fails, the prompt is dismissed or a file cannot be written.
void setEnabled(bool enabled, const LaunchItem& item);

// Moves one of the user's own agents to the Trash under `LaunchItem::removalTitle`: a unit
// with the links of the user's unit folder that switch it on (".wants", ".requires") and its
// aliases, all in one record, so that Put Back switches it on again; the user's service manager
// then reads its units again. A unit that cannot go keeps its links. Any other item is refused with
// a failure and stays.
[[nodiscard]] CleanOutcome remove(const LaunchItem& item);

} // namespace ferrow::linuxlaunch
