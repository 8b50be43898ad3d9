#pragma once

#include "host/apps/InstalledApp.h"
#include "host/updates/AppUpdate.h"
#include "screens/common/Confirmation.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

namespace brimvale::apptexts {

// "AppImage", "Flatpak" or "System package": where an application came from ("System" or
// "Other" for an application folder of another kind).
QString source(const ferrow::InstalledApp& app);
// "Never" for an application never opened, else the date relative to `now` ("3 months ago").
QString lastOpened(const ferrow::InstalledApp& app, std::chrono::system_clock::time_point now);
// The screen's subtitle: "<count> apps · <total size>".
QString subtitle(const std::vector<ferrow::InstalledApp>& apps);
// "Leftovers (<groups>)" always with the count; "Updates (<n>)" only when there are any.
QString leftoversTab(std::size_t groups);
QString updatesTab(std::size_t updates);
// "<version> · <application id>" under the inspector's name.
QString identity(const ferrow::InstalledApp& app);
// "<installed> → <latest> · <source>" under an update's name.
QString updateLine(const ferrow::AppUpdate& update);
// The applications the update check does not ask about, by reason: "Not checked, updated by the
// system's package manager: A, B. Not checked, no update feed: C." ("" when every application is
// asked about: Flatpak applications and those with an update feed).
QString notChecked(const std::vector<ferrow::InstalledApp>& apps);
// The distinct kinds of a group's files in plain text order, joined with ", ".
QString kinds(const std::vector<QString>& kinds);
// The confirmation's title: "Uninstall <name>?", "this app" when there is no name.
QString uninstallTitle(const QString* name);
// The question before uninstalling `app` (none: the application went meanwhile), saying what its
// kind's removal does: an AppImage goes to the Trash ("Move to Trash"); a Flatpak application is
// uninstalled by Flatpak and a package removed by the package manager, alone, for good
// ("Uninstall", "Remove Package"), while the checked files go to the Trash.
Confirmation uninstallQuestion(const ferrow::InstalledApp* app);

} // namespace brimvale::apptexts
