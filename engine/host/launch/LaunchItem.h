#pragma once

#include "host/trash/HistoryTitle.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ferrow {

// One job that starts with the user's login or with the system: a launchd property list in one of
// the three launch folders or, on a Linux desktop, a systemd unit or an XDG autostart entry.
struct LaunchItem {
    // What describes the job, which decides how it is switched and removed.
    enum class Source {
        launchd,   // a property list, switched with launchctl
        systemd,   // a service unit (user units as agents, system services as daemons)
        autostart, // an XDG autostart entry, switched off by a user copy with "Hidden=true"
    };

    // The folder a job was found in; the order of `allCases` is the order of the folders.
    enum class Domain { userAgent, globalAgent, globalDaemon };
    static constexpr std::array<Domain, 3> allCases{Domain::userAgent, Domain::globalAgent,
                                                    Domain::globalDaemon};

    // The text naming the domain, equal to the case's name.
    static std::string_view rawValue(Domain domain);
    // The domain with exactly that raw value; nothing for any other text.
    static std::optional<Domain> domainFromRawValue(std::string_view rawValue);
    // The heading the domain's items are listed under.
    static std::string_view title(Domain domain);
    // The folder read for the domain; a leading "~/" stands for the user's home folder.
    static std::string_view folder(Domain domain);
    // True for the system's daemons, which are switched behind an administrator prompt.
    static bool needsAdmin(Domain domain);

    std::string url;                    // the job's property-list file
    std::string label;                  // the job's label
    std::optional<std::string> program; // the job's executable, when the property list names one
    // A program the job names without a path that no program folder holds (a desktop entry's
    // "Exec", a unit's "ExecStart"): the job cannot start.
    std::optional<std::string> uninstalledProgram;
    Domain domain = Domain::userAgent;
    bool runAtLoad = false;
    bool keepAlive = false;
    bool isDisabled = false;      // launchd lists the label as disabled in the item's domain
    std::optional<bool> isLoaded; // loaded in the login session; nothing for daemons
    // A systemd unit's running state as its service manager reports it ("active", "inactive",
    // "failed", "activating", ...); nothing for other jobs or when the manager did not answer.
    std::optional<std::string> runningState;
    Source source = Source::launchd;
    // The entry's own name: an autostart entry's "Name", a unit's description (as its service
    // manager gives it, else its file's "Description", else the unit's name).
    std::optional<std::string> name;

    const std::string& id() const { return url; }
    // The application or vendor the job belongs to: the entry's own name when it has one, else the
    // bundle its program lies in, else the second piece of a dotted label (capitalized), else the
    // label itself.
    std::string owner() const;
    // The unit is running now (its running state is "active").
    bool isRunning() const { return runningState == "active"; }
    // The job's program is not there: nothing exists at its path, or it is named without a path
    // and is not installed.
    bool programMissing() const;
    // Why the job is broken, as the user reads it; nothing when its program is there.
    std::optional<std::string> brokenReason() const;
    // The history title of its removal: "Removed startup item <label>".
    HistoryTitle removalTitle() const {
        return HistoryTitle::of(CleanRecord::Kind::removedStartupItem, {label});
    }

    bool operator==(const LaunchItem&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::LaunchItem> {
    std::size_t operator()(const ferrow::LaunchItem& item) const noexcept;
};
