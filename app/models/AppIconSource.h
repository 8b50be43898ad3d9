#pragma once

#include "host/apps/InstalledApp.h"

#include <QFuture>

#include <string>
#include <vector>

namespace brimvale {

// Where the icon an application shows is to be found, learnt from the disk: the icon its desktop
// entry names in "Icon=", found the way a desktop finds it. A name is searched in the icon theme
// (the user's and the data folders' icons, and the icons Flatpak exports for its user and system
// installations), then in the data folders' "pixmaps"; a path is that file. Reading the entries
// and looking for the files is a worker's job (`lookUp`); the screens make the icon of a source.
struct AppIconSource {
    // The name to search in the icon theme first; empty when the theme is not searched.
    std::string themeName;
    // The icon theme folders there are, to be added to the theme's search when it is searched.
    std::vector<std::string> themeFolders;
    // The image files to try next, in order: files that exist, which may still be no image.
    std::vector<std::string> files;

    bool operator==(const AppIconSource&) const = default;

    // The source of an installed application's icon: the entry of a package, the exported entry
    // of a Flatpak application, the entry an integrated AppImage was given in the user's
    // applications folder (its "Exec" or "TryExec" runs the file). The AppImage itself is never
    // opened. Empty when there is no such entry or it names no icon. Reads the disk.
    static AppIconSource of(const ferrow::InstalledApp& app);
    // The source of the icon the desktop entry file at `entryPath` names. Reads the disk.
    static AppIconSource ofEntry(const std::string& entryPath);
    // The source an "Icon=" value stands for: an absolute path is that image file, a name is
    // looked up as above. Reads the disk.
    static AppIconSource named(const std::string& value);

    // `of(app)` on a worker; the future finishes with the source.
    static QFuture<AppIconSource> lookUp(const ferrow::InstalledApp& app);
    // `ofEntry(entryPath)` on a worker.
    static QFuture<AppIconSource> lookUpEntry(const std::string& entryPath);
};

} // namespace brimvale
