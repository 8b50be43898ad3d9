#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The administrator helper's command line, which the engine writes and the helper reads again as
// the superuser. Every verb has a fixed argument list; its first argument is always the summary
// the password prompt shows ("Remove 209 system files (1.3 GB)"), which the polkit policy names
// through the command line:
//
//     remove SUMMARY                         paths on standard input (AdminRemovalProtocol.h)
//     remove-package SUMMARY deb NAME        dpkg --remove NAME
//     remove-package SUMMARY flatpak ID      flatpak uninstall --system --noninteractive ID
//     switch-service SUMMARY on|off UNIT     a system service switched on or off, then reloaded
//     run-tasks SUMMARY TASK...              maintenance tasks of the fixed table below
//
// Nothing of a call names a program to run, a path or an option: the helper knows its programs.
namespace ferrow::platform::adminhelper {

inline constexpr std::string_view removeVerb = "remove";
inline constexpr std::string_view removePackageVerb = "remove-package";
inline constexpr std::string_view switchServiceVerb = "switch-service";
inline constexpr std::string_view runTasksVerb = "run-tasks";

inline constexpr std::string_view debianPackage = "deb";
inline constexpr std::string_view flatpakApplication = "flatpak";
inline constexpr std::string_view switchOn = "on";
inline constexpr std::string_view switchOff = "off";

// The maintenance tasks the helper runs as the superuser, by the ids of the maintenance table:
// "dns" flushes systemd-resolved's cache, "purge" writes back and drops the kernel's caches.
inline constexpr std::array<std::string_view, 2> taskIDs{"dns", "purge"};

// The longest summary the helper takes, in bytes.
inline constexpr std::size_t maximumSummaryBytes = 160;

// The text as a summary the helper takes: valid UTF-8, every control character a blank, blanks
// at either end dropped, cut at a character boundary with "…" when longer than the bound.
std::string summary(std::string_view text);
// Whether the helper takes the text as a summary: not empty, valid UTF-8, no control character,
// no blank at either end, at most maximumSummaryBytes long.
bool isPlainSummary(std::string_view text);

// Debian's package name grammar ("lowercase letters, digits, '+', '-' and '.', at least two
// characters, starting with a letter or digit"), optionally followed by ":" and an architecture.
bool isDebianPackageName(std::string_view name);
// A Flatpak application ID: three or more dot-separated elements of ASCII letters, digits, "_"
// and "-", none starting with a digit or empty, at most 255 bytes.
bool isFlatpakApplicationID(std::string_view id);
// A service unit's name as systemd takes it: the name's characters (ASCII letters, digits,
// ":-_.\\"), no template instance marker, ending in ".service", at most 255 bytes.
bool isServiceUnitName(std::string_view name);

// One checked call.
struct Call {
    enum class Verb { remove, removePackage, switchService, runTasks };

    Verb verb = Verb::remove;
    std::string summary;
    // removePackage: kind and name; switchService: on|off and unit; runTasks: task ids.
    std::vector<std::string> arguments;

    bool operator==(const Call&) const = default;
};

// The call the arguments (the program's own name left out) make, or why they are refused, in
// words for the person who reads the helper's error output.
std::variant<Call, std::string> parse(const std::vector<std::string>& arguments);

// The arguments that make `call`; `parse` gives it back.
std::vector<std::string> arguments(const Call& call);

} // namespace ferrow::platform::adminhelper
