#pragma once

#include <optional>
#include <string>

namespace ferrow::platform {

// The desktop's services some actions depend on, each as the reason an action that needs it
// shows instead of running (in words, saying what is missing); nothing where the service is
// there, or where its bus cannot be reached at all and so cannot tell (the action then runs and
// says what went wrong).
struct DesktopServices {
    // polkit's authority on the system bus, which the administrator prompt asks: neither running
    // nor started on demand.
    std::optional<std::string> authority;
    // The user's service manager (systemd --user) on the session bus: not running.
    std::optional<std::string> userServices;
    // The "flatpak" command of the command table: not installed.
    std::optional<std::string> flatpak;
    // A program opening web pages and folders ("xdg-open"): not installed.
    std::optional<std::string> opener;
    // Something that shows a file in its folder: neither a file manager on the session bus
    // (org.freedesktop.FileManager1, running or started on demand) nor the opener.
    std::optional<std::string> fileManager;

    bool operator==(const DesktopServices&) const = default;
};

// The services of the current environment, asked once for each environment: the first call
// asks the buses (each question bounded to a second) and looks for the commands, later ones
// return that answer. Blocks on the first call: make it off the GUI thread.
DesktopServices desktopServices();

// The reasons' texts, for the screens that compare with them.
namespace serviceReason {
inline constexpr const char* authority =
    "Needs the system's authorization service (polkit), which is not running here.";
inline constexpr const char* userServices =
    "Needs your session's service manager (systemd --user), which is not running here.";
inline constexpr const char* flatpak = "Needs Flatpak, which is not installed.";
inline constexpr const char* opener =
    "Needs a program that opens links and folders (xdg-open), which is not installed.";
inline constexpr const char* fileManager =
    "Needs a file manager or a program that opens folders (xdg-open); neither is here.";
} // namespace serviceReason

} // namespace ferrow::platform
