/*
 * Discovers AppImages in the environment's AppImage folders and reads name and version from their
 * file names. appImages walks each folder's entries and keeps regular files that have the
 * extension in any letter case or carry the header mark. It drops a second path to a real file
 * already seen and fills an InstalledApp whose name and identifier are the file name's name part.
 * appImageName strips the extension, and partsOf drops a trailing architecture and then splits at
 * the first piece that looks like a version.
 */
#include "core/Paths.h"
#include "host/apps/AccessDate.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "platform/Environment.h"
#include "platform/fs/RealPath.h"
#include "platform/fs/RegularFile.h"

#include <array>
#include <set>

#include <sys/stat.h>

namespace ferrow::linuxapps {
namespace {

constexpr std::string_view extension = ".appimage";

// Only ASCII capitals of `text` are folded, so `ending` must already be lower case, as the
// extension and every architecture here are.
bool endsWithInsensitive(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != ending[i]) {
            return false;
        }
    }
    return true;
}

// Whether the file's header carries the AppImage mark. The entry may be a link; what it leads to
// must still be a regular file.
bool hasAppImageMark(const std::string& path) {
    // A file that cannot be opened as a regular file gives no mark, so its entry is passed over
    // rather than stopping the scan.
    const auto file = platform::RegularFile::open(path, platform::LastLink::follow);
    return file && isAppImageHeader(file->readPrefix(appImageHeaderBytes));
}

// Accepts "2.1", "v2" or "V10", but not a lone "v" or "version".
bool isVersionStart(std::string_view piece) {
    if (!piece.empty() && (piece.front() == 'v' || piece.front() == 'V')) {
        piece.remove_prefix(1);
    }
    return !piece.empty() && piece.front() >= '0' && piece.front() <= '9';
}

// "Editor-2.1.0-x86_64.AppImage" gives "Editor" and "2.1.0"; "tool.AppImage" gives "tool", "".
AppImageName partsOf(std::string stem) {
    static constexpr std::array<std::string_view, 9> architectures{
        "x86_64", "x86-64", "amd64", "aarch64", "arm64", "armhf", "i386", "i686", "x64"};
    for (const std::string_view architecture : architectures) {
        // At least one character must stand before the separator, so "-x86_64" stays whole. The
        // separator must be "-", "_" or ".", so "Appx64" keeps its ending. Only the first matching
        // architecture is removed.
        if (stem.size() > architecture.size() + 1 &&
            endsWithInsensitive(stem, std::string(architecture)) &&
            std::string_view("-_.").find(stem[stem.size() - architecture.size() - 1]) !=
                std::string_view::npos) {
            stem.resize(stem.size() - architecture.size() - 1);
            break;
        }
    }
    // The version starts at the first piece after a "-" or "_" that begins with a digit.
    for (std::size_t at = stem.find_first_of("-_"); at != std::string::npos;
         at = stem.find_first_of("-_", at + 1)) {
        // at > 0 keeps a leading "-2.0" from giving an empty name. "My-Tool-1.0" passes over
        // "Tool-1.0" and splits into "My-Tool" and "1.0"; "Editor_v3-beta" gives "Editor" and
        // "3-beta".
        if (at > 0 && isVersionStart(std::string_view(stem).substr(at + 1))) {
            std::string version = stem.substr(at + 1);
            if (version.front() == 'v' || version.front() == 'V') {
                version.erase(0, 1);
            }
            return {stem.substr(0, at), version};
        }
    }
    return {stem, ""};
}

} // namespace

bool isAppImageHeader(std::string_view header) {
    // The size check comes first, so header[10] is always in range.
    return header.size() >= appImageHeaderBytes && header.starts_with("\177ELF") &&
           header.substr(8, 2) == "AI" && (header[10] == 1 || header[10] == 2);
}

AppImageName appImageName(std::string_view fileName) {
    // The extension is stripped only when something stands before it, so a file named just
    // ".AppImage" keeps its whole name as the stem.
    const bool named =
        endsWithInsensitive(fileName, extension) && fileName.size() > extension.size();
    return partsOf(
        std::string(named ? fileName.substr(0, fileName.size() - extension.size()) : fileName));
}

std::vector<Found> appImages(std::stop_token stop) {
    std::vector<Found> found;
    std::set<std::string> seen;
    for (const std::string& folder : platform::Environment::current()->appImageFolders) {
        for (const std::string& entry : apptext::entryNames(folder)) {
            // A stop returns the applications found so far, not an empty list.
            if (stop.stop_requested()) {
                return found;
            }
            const std::string path = paths::appending(folder, entry);
            struct stat status {};
            // stat follows links, so a link to a regular file passes, while a broken link or a
            // folder is skipped.
            if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
                continue;
            }
            // The access time first: reading the header may count as an access.
            const auto lastUsed = accessDate(path);
            const bool named =
                endsWithInsensitive(entry, extension) && entry.size() > extension.size();
            // A file with the extension is taken on its name alone; the header is read only for
            // files without it.
            if (!named && !hasAppImageMark(path)) {
                continue;
            }
            // Keyed by real path, so a link and its target give one application, the first met in
            // folder order. A path that cannot be resolved is its own key.
            if (!seen.insert(platform::realPath(path).value_or(path)).second) {
                continue;
            }
            const AppImageName parts = appImageName(entry);
            InstalledApp app;
            app.url = path;
            app.name = parts.name;
            app.bundleID = parts.name;
            app.version = parts.version;
            app.lastUsed = lastUsed;
            app.origin = InstalledApp::Origin::appImage;
            // The executable is the lower-cased name ("Editor" gives "editor"), and the file
            // itself is the path measured for size.
            app.executable = apptext::lowercased(parts.name);
            found.push_back({std::move(app), path});
        }
    }
    return found;
}

} // namespace ferrow::linuxapps
