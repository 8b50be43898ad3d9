/*
 * Runs flatpak's listing of pending updates for one installation and turns its output into a map
 * from application identifier to the version text to show. On failure, the reason is worked out
 * from the exit status, the machine's routes and flatpak's error output. parseFlatpakUpdates works
 * on the text alone, apart from running the command.
 */
#include "host/updates/FlatpakUpdates.h"

#include "core/Text.h"
#include "host/shell/Shell.h"
#include "host/updates/NetworkRoute.h"
#include "host/updates/UpdateChecker.h"
#include "platform/Environment.h"

#include <sstream>
#include <vector>

namespace ferrow {
namespace {

constexpr double listingTimeout = 120;
constexpr std::size_t shortCommit = 12;

// Tab-separated columns, as flatpak writes them when not talking to a terminal; runs of blanks
// for anything else.
std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> fields;
    // One tab anywhere makes the whole line tab-split, keeping empty columns between tabs so that
    // version and commit stay in their places; only spaces are trimmed from each field.
    if (line.find('\t') != std::string::npos) {
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) {
            fields.push_back(field);
        }
    } else {
        for (const std::string_view field : words(line)) {
            fields.emplace_back(field);
        }
    }
    for (std::string& field : fields) {
        field = trimmed(field, " ");
    }
    return fields;
}

// Why the listing failed, as its user would say it.
std::string failureOf(const Shell::Output& output) {
    if (output.status == -1) {
        return "flatpak is not installed";
    }
    // A missing route is checked before flatpak's own words, so it is reported whenever the
    // machine has no way out.
    if (!updates::hasDefaultRoute(platform::Environment::current()->procRoot)) {
        return "no network connection";
    }
    const std::vector<std::string_view> said = lines(trimmed(output.err));
    if (said.empty()) {
        return "flatpak ended with status " + std::to_string(output.status);
    }
    constexpr std::string_view errorMark = "error: ";
    // Only the first line is kept, with its "error: " mark removed, e.g. "error: x" becomes "x".
    std::string_view first = trimmed(said.front());
    if (first.starts_with(errorMark)) {
        first.remove_prefix(errorMark.size());
    }
    return std::string(first);
}

} // namespace

FlatpakListing flatpakUpdates(bool systemInstallation,
                              const std::map<std::string, std::string>& installed) {
    const auto output =
        Shell::run(platform::Environment::current()->command("flatpak"),
                   {"remote-ls", "--updates", "--app", "--columns=application,version,commit",
                    systemInstallation ? "--system" : "--user"},
                   listingTimeout);
    if (!output.succeeded()) {
        return {{}, failureOf(output)};
    }
    return {parseFlatpakUpdates(output.out, installed), std::nullopt};
}

std::map<std::string, std::string>
parseFlatpakUpdates(std::string_view listing, const std::map<std::string, std::string>& installed) {
    std::map<std::string, std::string> updates;
    for (const std::string_view line : lines(listing)) {
        const auto fields = columns(std::string(line));
        if (fields.empty() || !installed.contains(fields[0])) {
            continue;
        }
        // Missing version or commit columns read as empty; the commit is cut to twelve characters.
        const std::string version = fields.size() > 1 ? fields[1] : "";
        const std::string commit = fields.size() > 2 ? fields[2].substr(0, shortCommit) : "";
        const std::string& current = installed.at(fields[0]);
        // The remote version is shown as is when there is no commit or the version is newer;
        // otherwise the commit marks a rebuild. E.g. installed 1.2, remote 1.2 and commit
        // abcdef1234567890 give "1.2 (abcdef123456)", and an empty version shows the installed one
        // with the commit.
        if (!version.empty() && (commit.empty() || UpdateChecker::isNewer(version, current))) {
            updates[fields[0]] = version;
        } else if (!commit.empty()) {
            updates[fields[0]] = (version.empty() ? current : version) + " (" + commit + ")";
        }
    }
    return updates;
}

} // namespace ferrow
