#pragma once

#include <set>
#include <string>
#include <vector>

namespace ferrow {

// A folder a rule looks at on the Linux desktop, beside the rule's own paths: where the same
// things live there. A location may stand for several folders (a "*" component means every
// folder at that place that can be listed) and may offer only some of the entries it holds.
struct JunkLocation {
    // Which entries directly inside the folder the contents mode offers.
    enum class Only {
        any,         // every entry
        logs,        // log files and folders, current or rotated ("x.log", "log", "x.log.1")
        rotatedLogs, // rotated and archived logs only ("syslog.1", "dpkg.log.2.gz", "x@y.journal")
        suffixes,    // names ending with one of `words`
        names,       // names equal to one of `words`
    };

    // Absolute; a system-wide location (`system`) is read under the environment's stand-in for
    // "/" when one is set.
    std::string path;
    Only only = Only::any;
    std::set<std::string> words{};
    // Names directly inside the folder that are never offered, beside the rule's own exclusions.
    std::set<std::string> excluded{};
    bool system = false;
    // The folder standing for "/" that a system location's path begins with; empty for the real
    // root. Below it, a system location never passes through a link.
    std::string root{};

    // Whether the contents mode may offer an entry of this name found directly inside it.
    bool offers(const std::string& name) const;

    bool operator==(const JunkLocation&) const = default;
};

// The folders a location stands for, in name order: its path, or for a path with "*"
// components every folder that matches and can be listed. Nothing that does not exist, and for a
// system location nothing reached through a link below its root: a link there (such as
// "/var/log/x" leading to "/srv/data") would lead the administrator's removals out of the
// location.
std::vector<std::string> folders(const JunkLocation& location);

// Whether a file name is that of a rotated or archived log: a number, date or ".old" appended,
// compressed, or an archived journal file.
bool isRotatedLogName(const std::string& name);

} // namespace ferrow
