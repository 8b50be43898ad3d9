/*
 * Finds the desktop applications that dpkg packages installed and describes each one as an
 * InstalledApp. packagedApps scans each data folder's applications folder for visible Application
 * entries, keeping the first entry of each identifier. It maps each entry to the paths dpkg would
 * list it under, both as found and through its links, relative to the install root. It then finds
 * the owning packages, either from the info folder's .list files or from one dpkg -S call, keeps
 * only packages the status file shows installed, and picks one entry per package. The dpkg text
 * parsers are exposed separately.
 */
#include "core/Paths.h"
#include "core/Text.h"
#include "host/apps/AccessDate.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/shell/Shell.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RealPath.h"
#include "platform/fs/RegularFile.h"
#include "platform/process/ProgramSearch.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace ferrow::linuxapps {
namespace {

using platform::KeyFile;

constexpr double queryTimeout = 30;
// dpkg's status file of a large system is a few megabytes, its largest file lists less.
constexpr std::size_t maximumDpkgFileBytes = 64 * 1024 * 1024;
// With database "/srv/chroot/var/lib/dpkg" the install root is "/srv/chroot", and the real
// "/var/lib/dpkg" gives "". Any database path not ending so also gives "".
constexpr std::string_view databaseSuffix = "/var/lib/dpkg";

// The folder dpkg's paths are relative to: "" for the real root, the folder above
// "var/lib/dpkg" for a database kept elsewhere (as dpkg's own "--root" lays it out).
std::string installRoot(const std::string& database) {
    return database.ends_with(databaseSuffix)
               ? database.substr(0, database.size() - databaseSuffix.size())
               : std::string();
}

// Drops a ":arch" qualifier, so "libfoo:amd64" gives "libfoo". With no colon, find gives npos and
// the whole name is kept.
std::string withoutArchitecture(const std::string& package) {
    return package.substr(0, package.find(':'));
}

// The installed packages of dpkg's status file; none when it cannot be read. The file may be a
// link (dpkg's database moved elsewhere); what it leads to must still be a regular file.
std::map<std::string, DpkgPackage> installedPackages(const std::string& statusFile) {
    const auto text =
        platform::readRegularFile(statusFile, maximumDpkgFileBytes, platform::LastLink::follow);
    return text ? parseDpkgStatus(*text) : std::map<std::string, DpkgPackage>{};
}

// The owning package of each wanted path (paths as dpkg lists them), from the file lists.
std::map<std::string, std::string> ownersFromLists(const std::string& infoFolder,
                                                   const std::set<std::string>& wanted,
                                                   std::stop_token stop) {
    std::map<std::string, std::string> owners;
    for (const std::string& entry : apptext::entryNames(infoFolder)) {
        // owners only gains wanted paths, once each, so equal sizes mean every path is owned and
        // no further list needs reading. An empty wanted set stops before any read, and a stop
        // request returns the owners found so far.
        if (owners.size() == wanted.size() || stop.stop_requested()) {
            break;
        }
        // The name needs at least one character before ".list", so "foo:amd64.list" gives package
        // "foo".
        if (!entry.ends_with(".list") || entry.size() <= 5) {
            continue;
        }
        const std::string package = withoutArchitecture(entry.substr(0, entry.size() - 5));
        const auto text = platform::readRegularFile(
            paths::appending(infoFolder, entry), maximumDpkgFileBytes, platform::LastLink::follow);
        if (!text) {
            continue;
        }
        for (const std::string_view path : parseDpkgFileList(*text)) {
            if (const std::string listed(path); wanted.contains(listed)) {
                // emplace keeps the first package met for a path, in the order entryNames gives
                // the lists.
                owners.emplace(listed, package);
            }
        }
    }
    return owners;
}

// The same by asking "dpkg -S" once for all paths.
std::map<std::string, std::string> ownersFromQuery(const std::set<std::string>& wanted) {
    // No paths means no owners, and dpkg -S is never run without arguments.
    if (wanted.empty()) {
        return {};
    }
    std::vector<std::string> arguments{"-S"};
    arguments.insert(arguments.end(), wanted.begin(), wanted.end());
    const auto output =
        Shell::run(platform::Environment::current()->command("dpkg"), arguments, queryTimeout);
    // The exit status is not checked, so lines for the paths dpkg does own are parsed even when
    // other paths are unowned.
    return parseDpkgOwners(output.out, wanted);
}

// One visible desktop entry. id is the file name without ".desktop", and exec is the raw Exec
// value, empty when absent.
struct Entry {
    std::string id;
    std::string path;                // as found
    std::vector<std::string> listed; // the paths dpkg may list it under (below the install root)
    std::string name;
    std::string exec;
};

std::optional<Entry> readEntry(const std::string& path, const std::string& id) {
    const auto file = KeyFile::read(path, KeyFile::Syntax::desktopEntry);
    if (!file) {
        return std::nullopt;
    }
    constexpr std::string_view group = "Desktop Entry";
    const auto name = platform::desktopEntryName(*file, group);
    // Entries that are not of Type Application, have no name, or are marked NoDisplay or Hidden
    // are not listed as apps.
    if (file->value(group, "Type") != "Application" || !name ||
        platform::desktopBoolean(file->value(group, "NoDisplay")) ||
        platform::desktopBoolean(file->value(group, "Hidden"))) {
        return std::nullopt;
    }
    return Entry{id, path, {}, *name, file->value(group, "Exec").value_or("")};
}

// Whether `a` names its package better than `b`: the entry named like the package, else the
// first identifier in text order.
bool namesPackageBetter(const Entry& a, const Entry& b, const std::string& package) {
    const auto score = [&package](const Entry& entry) {
        const auto labels = apptext::labels(entry.id);
        // For package "gimp", an id of "gimp" scores, and so does an id whose last label
        // lowercases to "gimp".
        return entry.id == package ||
               (!labels.empty() && apptext::lowercased(labels.back()) == package);
    };
    if (score(a) != score(b)) {
        return score(a);
    }
    // Equal scores fall back to id order, so the choice does not depend on the order the entries
    // were scanned.
    return a.id < b.id;
}

} // namespace

std::map<std::string, std::string> parseDpkgOwners(std::string_view output,
                                                   const std::set<std::string>& wanted) {
    std::map<std::string, std::string> owners;
    for (const std::string_view text : lines(output)) {
        const std::string line(text);
        // dpkg -S lines read "pkg1, pkg2: /path". Lines without ": /" and "diversion ..." lines
        // are skipped.
        const auto separator = line.find(": /");
        if (separator == std::string::npos || line.starts_with("diversion ")) {
            continue;
        }
        const std::string path = line.substr(separator + 2);
        // The first listed package is cut at the first comma or the separator, whichever comes
        // earlier. "foo:amd64, bar: /x.desktop" gives path "/x.desktop" and package "foo". Both
        // forms must pass isSafeToolName, and a repeated path keeps its first owner.
        const std::string first = line.substr(0, std::min(line.find(','), separator));
        std::string package = withoutArchitecture(first);
        if (wanted.contains(path) && isSafeToolName(first) && isSafeToolName(package)) {
            owners.emplace(path, std::move(package));
        }
    }
    return owners;
}

// An empty result means the package is not protected. Otherwise the reason is given in words,
// checked in this order: ownPackage, Essential, then priority.
std::string protectionOf(const std::string& package, const DpkgPackage& info) {
    if (package == ownPackage) {
        return "Brimvale itself";
    }
    if (info.essential) {
        return "an essential package of the system";
    }
    if (info.priority == "required" || info.priority == "important") {
        return "a package the system needs (priority " + info.priority + ")";
    }
    return {};
}

std::map<std::string, DpkgPackage> parseDpkgStatus(std::string_view text) {
    std::map<std::string, DpkgPackage> packages;
    std::string name;
    std::string status;
    DpkgPackage info;
    const auto finish = [&] {
        // A stanza counts only with a Package field and a Status ending in " installed". So
        // "install ok installed" is kept and "deinstall ok config-files" is not. A later stanza of
        // the same name replaces the earlier one.
        if (!name.empty() && status.ends_with(" installed")) {
            packages[name] = info;
        }
        name.clear();
        status.clear();
        info = {};
    };
    for (const std::string_view line : lines(text)) {
        if (line.empty()) {
            finish();
            continue;
        }
        const auto colon = line.find(':');
        // Indented lines continue a multi-line field and lines with no colon carry no field, so
        // both are skipped.
        if (line.front() == ' ' || line.front() == '\t' || colon == std::string_view::npos) {
            continue;
        }
        const std::string_view field = line.substr(0, colon);
        const auto first = line.find_first_not_of(' ', colon + 1);
        const std::string value(first == std::string_view::npos ? "" : line.substr(first));
        if (field == "Package") {
            name = value;
        } else if (field == "Status") {
            status = value;
        } else if (field == "Version") {
            info.version = value;
        } else if (field == "Essential") {
            info.essential = value == "yes";
        } else if (field == "Priority") {
            info.priority = value;
        } else if (field == "Installed-Size") {
            std::int64_t kibibytes = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), kibibytes);
            // Installed-Size is in KiB. Values from 0 to just below 2^40 are accepted, so times
            // 1024 stays under 2^50, and a bad value leaves the default. For example, "2048" gives
            // 2097152 bytes.
            if (error == std::errc() && kibibytes >= 0 && kibibytes < (std::int64_t{1} << 40)) {
                info.installedBytes = kibibytes * 1024;
            }
        }
    }
    // Records the last stanza when the text does not end in a blank line.
    finish();
    return packages;
}

std::vector<std::string_view> parseDpkgFileList(std::string_view text) {
    std::vector<std::string_view> entries;
    for (const std::string_view line : lines(text)) {
        if (line.ends_with(".desktop")) {
            // The views point into text, which must outlive the returned vector.
            entries.push_back(line);
        }
    }
    return entries;
}

std::vector<Found> packagedApps(std::stop_token stop) {
    const auto environment = platform::Environment::current();
    const std::string root = installRoot(environment->dpkgDatabase);
    // Earlier data folders win, as the desktop reads them.
    std::vector<Entry> entries;
    std::set<std::string> ids;
    for (const std::string& dir : environment->dataDirs) {
        const std::string folder = paths::appending(dir, "applications");
        for (const std::string& name : apptext::entryNames(folder)) {
            if (stop.stop_requested()) {
                // A stop request discards everything found so far.
                return {};
            }
            // ".desktop" is 8 characters, so the name needs at least one more, and "gimp.desktop"
            // gives id "gimp".
            if (!apptext::hasExtension(name, "desktop") || name.size() <= 8) {
                continue;
            }
            const std::string id = name.substr(0, name.size() - 8);
            if (ids.contains(id)) {
                continue;
            }
            const std::string path = paths::appending(folder, name);
            auto entry = readEntry(path, id);
            if (!entry) {
                continue;
            }
            // The id is claimed only once readEntry accepts the entry. A rejected entry in an
            // earlier folder therefore does not hide a later entry with the same id.
            ids.insert(id);
            // dpkg lists the entry where the package put it; an entry reached through a link
            // is listed where the link points.
            for (const std::string& candidate : {path, platform::realPath(path).value_or(path)}) {
                // With an install root, only paths strictly inside it are kept, with the root cut
                // off. Root "/srv/c" turns "/srv/c/usr/share/applications/x.desktop" into
                // "/usr/share/applications/x.desktop". With no root, the whole path is kept.
                if (root.empty() || paths::isStrictlyInside(candidate, root)) {
                    entry->listed.push_back(candidate.substr(root.size()));
                }
            }
            entries.push_back(std::move(*entry));
        }
    }
    std::set<std::string> wanted;
    for (const Entry& entry : entries) {
        wanted.insert(entry.listed.begin(), entry.listed.end());
    }
    const std::string infoFolder = paths::appending(environment->dpkgDatabase, "info");
    // Without an info folder, the owners come from a single dpkg -S call instead.
    const auto owners = paths::isDirectory(infoFolder) ? ownersFromLists(infoFolder, wanted, stop)
                                                       : ownersFromQuery(wanted);
    const auto packages = installedPackages(paths::appending(environment->dpkgDatabase, "status"));

    // Holds one entry per package, as pointers into entries. entries is not changed after this
    // point, so the pointers stay valid.
    std::map<std::string, const Entry*> chosen;
    for (const Entry& entry : entries) {
        const auto owner =
            std::find_if(entry.listed.begin(), entry.listed.end(),
                         [&](const std::string& path) { return owners.contains(path); });
        // Takes the owner of the first listed path that has one. An entry whose owner the status
        // file does not show as installed is dropped.
        if (owner == entry.listed.end() || !packages.contains(owners.at(*owner))) {
            continue;
        }
        const std::string& package = owners.at(*owner);
        const auto [slot, added] = chosen.try_emplace(package, &entry);
        if (!added && namesPackageBetter(entry, *slot->second, package)) {
            slot->second = &entry;
        }
    }
    std::vector<Found> found;
    for (const auto& [package, entry] : chosen) {
        const DpkgPackage& info = packages.at(package);
        InstalledApp app;
        app.url = entry->path;
        app.name = entry->name;
        app.bundleID = entry->id;
        app.version = info.version;
        app.size = info.installedBytes;
        app.origin = InstalledApp::Origin::package;
        app.package = package;
        app.protectedBecause = protectionOf(package, info);
        // Without a program in Exec, executable and lastUsed stay unset, and lastUsed also needs
        // the program to be found.
        if (const auto command = platform::commandProgram(entry->exec)) {
            app.executable = paths::lastComponent(*command);
            if (const auto program = platform::findProgram(*command)) {
                app.lastUsed = accessDate(*program);
            }
        }
        found.push_back({std::move(app), ""});
    }
    return found;
}

} // namespace ferrow::linuxapps
