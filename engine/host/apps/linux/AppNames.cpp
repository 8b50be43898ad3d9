/*
 * Gathers the names an application goes by on the desktop and turns them into comparison keys.
 * desktopEntries reads every ".desktop" file of the entry folders, keying its file name, Name,
 * StartupWMClass and Exec program. belongsTo picks the entries that are the application's own or
 * start the same program as one of them. nameKeys joins the keys of the application's own names
 * with those entries' keys, and nameKey normalizes each name and drops short or generic ones.
 */
#include "host/apps/linux/AppNames.h"

#include "core/Paths.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/EntryFolders.h"
#include "host/apps/linux/LinuxApps.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/PathChecks.h"
#include "platform/process/ProgramSearch.h"

#include <algorithm>
#include <array>

namespace ferrow::linuxapps {
namespace {

// Keys of names that stand for a kind of thing, a tool or a shared folder, never for one
// application: an application going by one of them claims no folder by it.
constexpr std::array<std::string_view, 30> sharedKeys{
    "env",   "flatpak",   "sh",       "bash",  "python3", "python",       "applications", "icons",
    "mime",  "autostart", "systemd",  "fonts", "local",   "config",       "cache",        "share",
    "state", "var",       "bin",      "lib",   "ssh",     "gnupg",        "pki",          "dbus",
    "trash", "themes",    "keyrings", "menus", "desktop", "recentlyused",
};

std::string fileName(const std::string& path) {
    return paths::lastComponent(path);
}

// The match is case-sensitive, so only an exact ending is removed.
std::string withoutExtension(std::string name, std::string_view extension) {
    if (name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

// A name whose key comes back empty, being too short or generic, adds nothing rather than an empty
// key.
void addKey(std::set<std::string>& keys, std::string_view name) {
    if (std::string key = nameKey(name); !key.empty()) {
        keys.insert(std::move(key));
    }
}

std::optional<DesktopNames> readEntry(const std::string& path) {
    // When KeyFile::read gives nothing, readEntry gives nothing and desktopEntries leaves the
    // entry out.
    const auto file = platform::KeyFile::read(path, platform::KeyFile::Syntax::desktopEntry);
    if (!file) {
        return std::nullopt;
    }
    constexpr std::string_view group = "Desktop Entry";
    DesktopNames names;
    names.entry = path;
    addKey(names.keys, withoutExtension(fileName(path), ".desktop"));
    if (const auto name = file->value(group, "Name")) {
        addKey(names.keys, platform::desktopUnescaped(*name));
    }
    if (const auto windowClass = file->value(group, "StartupWMClass")) {
        addKey(names.keys, platform::desktopUnescaped(*windowClass));
    }
    // A missing Exec line is passed as "", and program stays empty unless commandProgram finds a
    // program in the line.
    if (const auto program = platform::commandProgram(file->value(group, "Exec").value_or(""))) {
        names.program = *program;
        addKey(names.keys, fileName(*program));
        const auto found = platform::findProgram(*program);
        // The found path is checked on disk as well, so a search result naming a file no longer
        // there counts as absent.
        names.programPresent = found && paths::exists(*found);
    }
    return names;
}

} // namespace

std::string nameKey(std::string_view name) {
    std::string key;
    // Every byte from 0x80 up is kept, so non-ASCII characters of UTF-8 names survive while spaces
    // and punctuation go: "LM Studio" gives "lmstudio".
    for (const char c : apptext::lowercased(std::string(name))) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80) {
            key += c;
        }
    }
    // Length is measured with characterCount, not in bytes. "vi" gives "" while "Vim" gives "vim".
    if (apptext::characterCount(key) < 3 ||
        std::find(sharedKeys.begin(), sharedKeys.end(), key) != sharedKeys.end()) {
        return {};
    }
    return key;
}

std::vector<DesktopNames> desktopEntries() {
    std::vector<DesktopNames> entries;
    for (const std::string& folder : applicationEntryFolders()) {
        for (const std::string& name : apptext::entryNames(folder)) {
            if (!apptext::hasExtension(name, "desktop")) {
                continue;
            }
            if (auto entry = readEntry(paths::appending(folder, name))) {
                entries.push_back(std::move(*entry));
            }
        }
    }
    return entries;
}

bool belongsTo(const DesktopNames& entry, const InstalledApp& app,
               const std::vector<DesktopNames>& entries) {
    const auto isOwn = [&](const DesktopNames& candidate) {
        // Own means the entry the application was found by, the entry named "<bundleID>.desktop",
        // or an entry whose Exec program is the application's path itself, as an AppImage
        // launcher's is.
        return candidate.entry == app.url ||
               fileName(candidate.entry) == app.bundleID + ".desktop" ||
               (!candidate.program.empty() && candidate.program == app.url);
    };
    if (isOwn(entry)) {
        return true;
    }
    // Another entry of the same program: a second launcher of the application.
    return !entry.program.empty() &&
           std::ranges::any_of(entries, [&](const DesktopNames& candidate) {
               return isOwn(candidate) && candidate.program == entry.program;
           });
}

std::set<std::string> nameKeys(const InstalledApp& app, const std::vector<DesktopNames>& entries) {
    std::set<std::string> keys;
    // Only the executable's file name is keyed, so "/usr/bin/foo" gives "foo".
    for (const std::string& name : {app.name, fileName(app.executable), app.bundleID}) {
        addKey(keys, name);
    }
    for (const DesktopNames& entry : entries) {
        // belongsTo scans all entries for each entry, so the cost grows with the square of the
        // entry count.
        if (belongsTo(entry, app, entries)) {
            keys.insert(entry.keys.begin(), entry.keys.end());
        }
    }
    return keys;
}

} // namespace ferrow::linuxapps
