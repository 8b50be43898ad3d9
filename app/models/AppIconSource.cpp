/*
 * Works out where an installed application's icon is by reading the "Icon" key of a desktop entry
 * chosen by the application's origin. `of` picks the entry, `ofEntry` reads its icon value, and
 * `named` turns that value into a source. An absolute path becomes a single file, and a bare name
 * becomes a theme name with the existing theme folders and the matching pixmap files. `lookUp` and
 * `lookUpEntry` run the same work through `detached`, so the disk is read on a worker.
 */
#include "models/AppIconSource.h"

#include "core/Paths.h"
#include "host/apps/AppText.h"
#include "models/kit/Pools.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RealPath.h"

#include <array>
#include <optional>
#include <string_view>

namespace brimvale {
namespace {

namespace platform = ferrow::platform;
namespace paths = ferrow::paths;
using Origin = ferrow::InstalledApp::Origin;

constexpr std::string_view entryGroup = "Desktop Entry";
// This order is the order `pixmapFiles` tries extensions in each folder: ".png" before ".svg"
// before ".xpm".
constexpr std::array<std::string_view, 3> imageExtensions{".png", ".svg", ".xpm"};

// Where icon themes are searched: the user's folders, the data folders' and Flatpak's exports;
// those that exist.
std::vector<std::string> existingThemeFolders(const platform::Environment& environment) {
    std::vector<std::string> folders{environment.dataHome + "/icons", environment.home + "/.icons"};
    for (const std::string& data : environment.dataDirs) {
        folders.push_back(data + "/icons");
    }
    for (const std::string& installation :
         {environment.flatpakUserInstallation, environment.flatpakSystemInstallation}) {
        if (!installation.empty()) {
            folders.push_back(installation + "/exports/share/icons");
        }
    }
    // `erase_if` keeps the order of the folders that remain: the user's folders, then each data
    // folder in turn, then the Flatpak user export before the system one.
    std::erase_if(folders, [](const std::string& folder) { return !paths::isDirectory(folder); });
    return folders;
}

// Whether there is a file at `path` that could be an image.
bool isFile(const std::string& path) {
    return paths::exists(path) && !paths::isDirectory(path);
}

bool hasImageExtension(std::string_view name) {
    for (const std::string_view extension : imageExtensions) {
        // The length check makes a bare ".png" a name rather than an extension, so the trimming in
        // `named` never leaves an empty theme name. Matching is case-sensitive, so "app.PNG"
        // counts as a name without an extension.
        if (name.size() > extension.size() && name.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

// The files a legacy icon name stands for in the data folders' "pixmaps", in the order tried.
std::vector<std::string> pixmapFiles(const std::string& name) {
    const auto environment = platform::Environment::current();
    // The user's data folder comes before the system ones. For "app" the result lists dataHome's
    // app.png, app.svg and app.xpm that exist, then each data folder's in turn.
    std::vector<std::string> folders{environment->dataHome};
    folders.insert(folders.end(), environment->dataDirs.begin(), environment->dataDirs.end());
    std::vector<std::string> files;
    for (const std::string& data : folders) {
        const std::string base = data + "/pixmaps/" + name;
        // A name that already carries an extension is tried only as written, so "app.svg" never
        // yields "app.svg.png".
        if (hasImageExtension(name)) {
            if (isFile(base)) {
                files.push_back(base);
            }
            continue;
        }
        for (const std::string_view extension : imageExtensions) {
            if (std::string file = base + std::string(extension); isFile(file)) {
                files.push_back(std::move(file));
            }
        }
    }
    return files;
}

std::optional<std::string> entryIcon(const std::string& entryPath) {
    const auto file = platform::KeyFile::read(entryPath, platform::KeyFile::Syntax::desktopEntry);
    // An entry that cannot be read gives no icon.
    if (!file) {
        return std::nullopt;
    }
    return file->value(entryGroup, "Icon");
}

// Whether a command's program is the file whose real path is `target`.
bool runs(const std::optional<std::string>& program, const std::string& appImage,
          const std::string& target) {
    // The path as written is compared with the AppImage's path and its real path first, then the
    // program's own real path. A program whose real path cannot be resolved gives no match on that
    // last test.
    return program && !program->empty() &&
           (*program == appImage || *program == target || platform::realPath(*program) == target);
}

// The entry an integration of the AppImage wrote to the user's applications folder.
std::optional<std::string> integratedEntry(const std::string& appImage) {
    // When the AppImage's real path cannot be resolved, its path as given is the target.
    const std::string target = platform::realPath(appImage).value_or(appImage);
    const std::string folder = platform::Environment::current()->dataHome + "/applications";
    for (const std::string& name : ferrow::apptext::entryNames(folder)) {
        if (!name.ends_with(".desktop")) {
            continue;
        }
        const std::string path = paths::appending(folder, name);
        const auto file = platform::KeyFile::read(path, platform::KeyFile::Syntax::desktopEntry);
        if (!file) {
            continue;
        }
        const auto exec = file->value(entryGroup, "Exec");
        const auto tryExec = file->value(entryGroup, "TryExec");
        // "Exec" is reduced to its program before comparing, while "TryExec" is compared whole;
        // the first matching entry wins.
        if (runs(exec ? platform::commandProgram(*exec) : std::nullopt, appImage, target) ||
            runs(tryExec, appImage, target)) {
            return path;
        }
    }
    return std::nullopt;
}

// A Flatpak application's folder is "<installation>/app/<id>"; its entry and icons are exported
// to "<installation>/exports/share".
AppIconSource flatpakSource(const ferrow::InstalledApp& app) {
    // For "/var/lib/flatpak/app/org.example.App" the installation is "/var/lib/flatpak".
    const std::string installation = paths::parent(paths::parent(app.url));
    const std::string entry =
        installation + "/exports/share/applications/" + app.bundleID + ".desktop";
    if (const auto icon = entryIcon(entry)) {
        return AppIconSource::named(*icon);
    }
    // Without a readable exported entry, or with one that names no icon, the application id itself
    // is searched as the icon name.
    return AppIconSource::named(app.bundleID);
}

} // namespace

AppIconSource AppIconSource::named(const std::string& value) {
    const std::string name = platform::desktopUnescaped(value);
    if (name.empty()) {
        return {};
    }
    // An absolute path searches no theme. The source holds the file only when it exists and is not
    // a folder; otherwise the source is empty.
    if (name.front() == '/') {
        AppIconSource source;
        if (isFile(name)) {
            source.files.push_back(name);
        }
        return source;
    }
    if (name.find('/') != std::string::npos) {
        return {}; // a relative path names no file we could find
    }
    AppIconSource source;
    // A name written with its file's extension is still a theme name without it.
    source.themeName = name;
    if (hasImageExtension(name)) {
        // "app.png" gives the theme name "app", while the pixmaps are still looked up with the
        // full "app.png", so only that exact file is tried there.
        source.themeName.resize(source.themeName.rfind('.'));
    }
    source.themeFolders = existingThemeFolders(*platform::Environment::current());
    source.files = pixmapFiles(name);
    return source;
}

AppIconSource AppIconSource::ofEntry(const std::string& entryPath) {
    const auto icon = entryIcon(entryPath);
    return icon ? named(*icon) : AppIconSource{};
}

AppIconSource AppIconSource::of(const ferrow::InstalledApp& app) {
    // A value outside the enumeration falls through to the empty source after the switch.
    switch (app.origin) {
    case Origin::package:
        return ofEntry(app.url);
    case Origin::flatpakUser:
    case Origin::flatpakSystem:
        return flatpakSource(app);
    case Origin::appImage:
        if (const auto entry = integratedEntry(app.url)) {
            return ofEntry(*entry);
        }
        return {};
    case Origin::bundle:
        return {};
    }
    return {};
}

QFuture<AppIconSource> AppIconSource::lookUp(const ferrow::InstalledApp& app) {
    // `app` is captured by value, so the worker reads its own copy whatever becomes of the
    // caller's.
    return detached(Priority::normal, [app] { return of(app); });
}

QFuture<AppIconSource> AppIconSource::lookUpEntry(const std::string& entryPath) {
    return detached(Priority::normal, [entryPath] { return ofEntry(entryPath); });
}

} // namespace brimvale
