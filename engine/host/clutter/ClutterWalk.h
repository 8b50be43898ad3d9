#pragma once

#include "core/ScanProgress.h"
#include "host/readability/Readability.h"
#include "host/walker/FileWalker.h"

#include <cstdint>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow::clutter {

// Whether the clutter scans enter music library packages ("*.musiclibrary").
enum class MusicLibraries { skip, enter };

// The folders of the Linux desktop profile that hold tools' and applications' own data rather
// than the user's files: the XDG cache, config, data and state folders and the Flatpak
// applications' homes, as the engine's environment names them. Each appears as given and, when
// it exists, with its links resolved as the duplicate search resolves its roots.
std::set<std::string> profileDataFolders();

// The answer of the clutter scans to a folder's pre-order visit: below the root, folders named in
// ClutterScanner::skippedHomeFolders, the `profileFolders` (whole paths), hidden folders and
// application, photo library, build archive (and, when asked, music library) packages are
// skipped; any folder, the root included, whose path begins with an exclusion text is skipped.
FileWalker::Decision folderDecision(const FileWalker::Entry& folder,
                                    const std::vector<std::string>& exclusions,
                                    const std::set<std::string>& profileFolders,
                                    MusicLibraries musicLibraries);

// The same answer as a yes or no for the folder at `path`, `belowRoot` when it is not a root:
// true when the scans enter it.
bool entersFolder(const std::string& path, bool belowRoot,
                  const std::vector<std::string>& exclusions,
                  const std::set<std::string>& profileFolders, MusicLibraries musicLibraries);

// Whether the clutter scans may enter a folder of this name below their roots, by its name alone
// (hidden folders, the skipped tool folders and packages are never entered).
bool entersFolderNamed(std::string_view name, MusicLibraries musicLibraries);

// A count written in the user's locale number format with grouping ("20,000" in English).
std::string groupedCount(std::int64_t count);

// How often the clutter scans report the number of files looked at.
inline constexpr std::int64_t filesPerProgressReport = 20'000;

// What the clutter scans hear from their walks besides the visits, on the walking thread: the
// items listed, reported as "<verb> N files" at every multiple of `filesPerProgressReport` (N
// that multiple; every multiple passed, none after `stop` is requested), so that the count moves
// while a huge folder is read; and the folders below the
// roots that could not be read, each once, with the reason the readability probe gives (the
// walk's own error where the probe cannot tell, as for a path too long for it to name).
class WalkReports {
public:
    WalkReports(const ProgressHandler& progress, std::string verb, std::stop_token stop = {});

    // The reports for the next walk; its count goes on from the walks before.
    FileWalker::Reports nextWalk();
    // The folders that could not be read, in the order met.
    const std::vector<UnreadableFolder>& unreadable() const { return unreadable_; }

private:
    void listed(std::int64_t items);
    void unreadable(const std::string& folder, int error);

    const ProgressHandler& progress_;
    const std::string verb_;
    const std::stop_token stop_;
    std::int64_t listedBefore_ = 0; // by the walks before the current one
    std::int64_t listed_ = 0;       // by every walk
    std::vector<UnreadableFolder> unreadable_;
};

} // namespace ferrow::clutter
