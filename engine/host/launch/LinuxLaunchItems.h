#pragma once

#include "host/launch/LaunchItem.h"
#include "host/trash/CleanOutcome.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The jobs of a Linux desktop's login and system start: the user's systemd units
// (~/.config/systemd/user) and autostart entries (~/.config/autostart) as the user's agents, the
// system's autostart entries (/etc/xdg/autostart) as agents for all users, and the system's
// service units as daemons.
namespace ferrow::linuxlaunch {

// Every unit and entry, unsorted. Three systemctl queries a load: the user's and the system's
// unit states ("list-unit-files") and the user's running units ("list-units"). A unit the
// queries do not answer for counts as enabled when a ".wants" or ".requires" folder links it.
// A system unit alias (a link to a unit of another name) is listed once, as the unit it leads to.
// A job whose program is named without a path and not installed has it as `uninstalledProgram`.
// A user entry with the name of a system entry is that entry's switch, not an agent of its own:
// the system entry is listed with the user copy's state. Never fails.
std::vector<LaunchItem> load();

// Units: "systemctl --user enable|disable <unit>" for the user's, the same without "--user"
// behind the administrator prompt for the system's. Autostart entries: "Hidden" set in the
// user's entry (written atomically), or in a user copy of a system entry. Throws
// AdminRunner::Failure when a command fails, the prompt is dismissed or a file cannot be written.
void setEnabled(bool enabled, const LaunchItem& item);

// Moves one of the user's own agents to the Trash under "Removed launch agent <label>": a unit
// with the links of the user's unit folder that switch it on (".wants", ".requires") and its
// aliases, all in one record, so that Put Back switches it on again; the user's service manager
// then reloads. A unit that cannot go keeps its links. Any other item is refused with a failure
// and stays.
[[nodiscard]] CleanOutcome remove(const LaunchItem& item);

// The unit states of "systemctl list-unit-files --no-legend" ("name state [preset]" lines): unit
// -> state, the first line of a unit counting.
std::map<std::string, std::string> parseUnitStates(std::string_view listing);

// The service units of "systemctl list-units --no-legend --plain": in each line, the first word
// that ends in ".service".
std::set<std::string> parseActiveUnits(std::string_view listing);

} // namespace ferrow::linuxlaunch
