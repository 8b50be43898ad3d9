#pragma once

#include "host/junk/JunkRule.h"
#include "platform/Environment.h"

namespace ferrow {

// The rule with the Linux desktop's locations of the same things added beside its own: each
// tool's documented Linux folders (XDG cache, config, data and state folders, Flatpak and snap
// applications' caches), the package archives in /var/cache and the rotated logs in /var/log
// (system-wide, removed behind the administrator prompt as the rule's own system locations are),
// the names that are no caches kept out of the cache rules, and for the Downloads rules the
// download folder the XDG user-dirs file names and the Linux installer and archive extensions. A
// location that is one of the rule's own paths is not added twice; a rule whose things do not exist
// on Linux comes back unchanged.
JunkRule withLinuxLocations(JunkRule rule, const platform::Environment& environment);

// The rule as a scan reads it: its Linux locations added, and its system-wide paths and locations
// read under the environment's stand-in for "/", if any.
JunkRule locatedHere(const JunkRule& rule, const platform::Environment& environment);

} // namespace ferrow

namespace ferrow {

// Whether the rule's kind of junk can exist on this desktop: it has a Linux location, one of its
// own locations is not one of the other platform's folders ("~/Library", "/Library", "/private",
// "/System"), or its mode finds its own locations here (the Trash, Docker, project folders).
// Rules for things only the other platform makes (its developer tools' data, device backups and
// updates, its mail client's downloads) answer false: the Cleanup screen never lists them, and a
// scan shows them only for what it actually found.
bool existsOnThisDesktop(const JunkRule& rule, const platform::Environment& environment);

} // namespace ferrow
