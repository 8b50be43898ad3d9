#pragma once

#include <optional>
#include <string>
#include <vector>

// systemd's service manager over D-Bus (org.freedesktop.systemd1, its Manager object): the user's
// own manager on the session bus, the system's on the system bus, both at the addresses of the
// environment. Every call blocks until the manager answers or a time-out passes; none throws.
namespace ferrow::platform::systemd {

enum class Manager { user, system };

// One unit file the manager knows: its path (for an alias, the alias's own path) and its state
// ("enabled", "disabled", "static", "masked", "alias", ...).
struct UnitFile {
    std::string path;
    std::string state;
    bool operator==(const UnitFile&) const = default;
};

// One unit the manager has loaded, with its description and running state.
struct LoadedUnit {
    std::string name;
    std::string description;
    std::string loadState;   // "loaded", "not-found", "masked", ...
    std::string activeState; // "active", "inactive", "failed", "activating", ...
    std::string subState;    // "running", "exited", "dead", ...
    bool operator==(const LoadedUnit&) const = default;
};

// An answer, or why there is none (the manager's error message, or that no bus answered).
template <class T> struct [[nodiscard]] Answer {
    std::optional<T> value;
    std::string error;
};

// The unit files matching any of the shell patterns ("*.service"); ListUnitFilesByPatterns.
Answer<std::vector<UnitFile>> unitFiles(Manager manager, const std::vector<std::string>& patterns);

// The loaded units matching any of the shell patterns; ListUnitsByPatterns.
Answer<std::vector<LoadedUnit>> loadedUnits(Manager manager,
                                            const std::vector<std::string>& patterns);

// The state of one unit file by its name; GetUnitFileState.
Answer<std::string> unitFileState(Manager manager, const std::string& unit);

// Switches the unit files on (EnableUnitFiles) or off (DisableUnitFiles) for good, not for this
// boot only, then has the manager read its units again (Reload). Nothing when both succeeded,
// otherwise the first error. On the system manager this needs the superuser, or the manager
// asks polkit; the caller is not waited for beyond the call's own time-out.
[[nodiscard]] std::optional<std::string>
switchUnitFiles(Manager manager, const std::vector<std::string>& units, bool on);

// Has the manager read its units again; nothing when it did, otherwise why not.
[[nodiscard]] std::optional<std::string> reload(Manager manager);

} // namespace ferrow::platform::systemd
