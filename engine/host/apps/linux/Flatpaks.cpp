/*
 * Discovers Flatpak applications of the user and system installations by reading each deployed
 * application's files. flatpaks walks each installation's "app" folder and hands every name to
 * readFlatpak. readFlatpak checks the identifier, reads current/active/metadata and fills an
 * InstalledApp from it, the exported desktop entry's name and the metainfo version.
 * parseFlatpakMetadata and parseMetainfoVersion hold the text handling.
 */
#include "core/Paths.h"
#include "host/apps/AccessDate.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RegularFile.h"

namespace ferrow::linuxapps {
namespace {

using platform::KeyFile;

// Metadata files are small; a longer one is read only this far.
constexpr std::size_t maximumMetainfoBytes = 1024 * 1024;

std::string metainfoVersion(const std::string& files, const std::string& id) {
    // The first of these paths that exists decides, even when it cannot be read or lists no
    // release; the later ones are then not tried.
    for (const std::string& relative :
         {"share/metainfo/" + id + ".metainfo.xml", "share/metainfo/" + id + ".appdata.xml",
          "share/appdata/" + id + ".appdata.xml"}) {
        const std::string path = paths::appending(files, relative);
        if (paths::exists(path)) {
            // Kept as a link at times; what it leads to must still be a regular file.
            const auto text = platform::readRegularFilePrefix(path, maximumMetainfoBytes,
                                                              platform::LastLink::follow);
            // When the file cannot be read as a regular file, the version is "".
            return text ? parseMetainfoVersion(*text) : std::string();
        }
    }
    return {};
}

std::optional<Found> readFlatpak(const std::string& installation, const std::string& id,
                                 InstalledApp::Origin origin) {
    // A folder name is taken only if it passes isSafeToolName and has at least
    // minimumIdentifierLabels dot-separated labels; any other entry is passed over.
    if (!isSafeToolName(id) || apptext::labels(id).size() < apptext::minimumIdentifierLabels) {
        return std::nullopt;
    }
    const std::string folder = paths::appending(installation, "app/" + id);
    const std::string active = paths::appending(folder, "current/active");
    const auto text = KeyFile::readText(paths::appending(active, "metadata"));
    if (!text) {
        return std::nullopt;
    }
    const FlatpakMetadata metadata = parseFlatpakMetadata(*text);
    // Metadata that names an application other than the folder is rejected, so the folder name and
    // the identifier agree in every result.
    if (metadata.name != id) {
        return std::nullopt;
    }
    InstalledApp app;
    app.url = folder;
    app.bundleID = id;
    app.origin = origin;
    // The fallback name is the last label, "org.gnome.Calculator" giving "Calculator"; the
    // exported entry's name replaces it when there is one.
    app.name = apptext::labels(id).back();
    if (auto name = platform::desktopEntryName(
            paths::appending(active, "export/share/applications/" + id + ".desktop"))) {
        app.name = std::move(*name);
    }
    const std::string files = paths::appending(active, "files");
    app.version = metainfoVersion(files, id);
    const std::string& command = metadata.command;
    // A command containing "/" is not looked up under "bin", so the executable stays empty and no
    // last use is taken.
    if (!command.empty() && command.find('/') == std::string::npos) {
        app.executable = command;
        app.lastUsed = accessDate(paths::appending(files, "bin/" + command));
    }
    // The size is measured over the whole app/<id> folder, not only current/active.
    return Found{std::move(app), folder};
}

} // namespace

std::string parseMetainfoVersion(std::string_view text) {
    const auto release = text.find("<release ");
    if (release == std::string::npos) {
        return {};
    }
    // Without a ">" the tag is empty and no version is found. `<release date="x" version="1.2">`
    // gives "1.2".
    const auto close = text.find('>', release);
    const std::string tag(text.substr(release, close == std::string::npos ? 0 : close - release));
    for (const char quote : {'"', '\''}) {
        const std::string key = std::string("version=") + quote;
        const auto at = tag.find(key);
        // The key must follow whitespace, so "xversion=" does not count. Only the first occurrence
        // of each quoting is examined, the double quote first.
        if (at == std::string::npos ||
            (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n')) {
            continue;
        }
        const auto start = at + key.size();
        const auto end = tag.find(quote, start);
        if (end != std::string::npos) {
            return tag.substr(start, end - start);
        }
    }
    return {};
}

FlatpakMetadata parseFlatpakMetadata(std::string_view text) {
    // A missing name or command becomes "", which readFlatpak treats as a mismatch or as no
    // command.
    const KeyFile file = KeyFile::parse(text, KeyFile::Syntax::desktopEntry);
    return {file.value("Application", "name").value_or(""),
            file.value("Application", "command").value_or("")};
}

std::vector<Found> flatpaks(std::stop_token stop) {
    const auto environment = platform::Environment::current();
    std::vector<Found> found;
    for (const auto& [installation, origin] :
         {std::pair{environment->flatpakUserInstallation, InstalledApp::Origin::flatpakUser},
          std::pair{environment->flatpakSystemInstallation, InstalledApp::Origin::flatpakSystem}}) {
        // An installation with an empty path is skipped.
        if (installation.empty()) {
            continue;
        }
        for (const std::string& id : apptext::entryNames(paths::appending(installation, "app"))) {
            // A stop returns the applications found so far.
            if (stop.stop_requested()) {
                return found;
            }
            if (auto app = readFlatpak(installation, id, origin)) {
                found.push_back(std::move(*app));
            }
        }
    }
    return found;
}

} // namespace ferrow::linuxapps
