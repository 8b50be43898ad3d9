/*
 * Holds the folder rules and the walk bookkeeping shared by the clutter scans. profileDataFolders
 * collects the environment's absolute profile folders. entersFolder combines the name rules, the
 * profile paths and the exclusion prefixes, and folderDecision turns its answer into a walker
 * decision. WalkReports hands each walk a pair of callbacks that keep one running item count
 * across walks and record each unreadable folder once.
 */
#include "host/clutter/ClutterWalk.h"

#include "core/Paths.h"
#include "host/clutter/ClutterScanner.h"
#include "platform/Environment.h"
#include "platform/fs/RealPath.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace ferrow::clutter {

std::set<std::string> profileDataFolders() {
    const auto environment = platform::Environment::current();
    std::set<std::string> folders;
    for (const std::string* folder :
         {&environment->cacheHome, &environment->configHome, &environment->dataHome,
          &environment->stateHome, &environment->flatpakAppData}) {
        // An empty or relative setting names no fixed folder and is left out.
        if (folder->empty() || folder->front() != '/') {
            continue;
        }
        const std::string plain = paths::normalized(*folder);
        // A setting that normalizes to "/" is left out.
        if (plain == "/") {
            continue;
        }
        folders.insert(plain);
        // The resolved form is added as well, when resolution succeeds, so that a linked path and
        // its target both match.
        if (auto resolved = platform::realPath(plain)) {
            folders.insert(std::move(*resolved));
        }
    }
    return folders;
}

FileWalker::Decision folderDecision(const FileWalker::Entry& folder,
                                    const std::vector<std::string>& exclusions,
                                    const std::set<std::string>& profileFolders,
                                    MusicLibraries musicLibraries) {
    // Level 0 is a root: roots skip the name and profile rules but still obey the exclusions.
    return entersFolder(folder.path, folder.level >= 1, exclusions, profileFolders, musicLibraries)
               ? FileWalker::Decision::proceed
               : FileWalker::Decision::skipChildren;
}

bool entersFolder(const std::string& path, bool belowRoot,
                  const std::vector<std::string>& exclusions,
                  const std::set<std::string>& profileFolders, MusicLibraries musicLibraries) {
    // Profile folders match by whole path only; a folder inside one is not matched here.
    if (belowRoot && (profileFolders.contains(path) ||
                      !entersFolderNamed(paths::lastComponent(path), musicLibraries))) {
        return false;
    }
    // An exclusion is a plain text prefix, so "/home/u/Pro" also excludes "/home/u/Projects".
    return std::ranges::none_of(
        exclusions, [&](const std::string& exclusion) { return path.starts_with(exclusion); });
}

bool entersFolderNamed(std::string_view name, MusicLibraries musicLibraries) {
    static constexpr std::array<std::string_view, 3> packages{".app", ".photoslibrary",
                                                              ".xcarchive"};
    // Any name beginning with "." counts as hidden.
    if (name.starts_with('.') || ClutterScanner::skippedHomeFolders().contains(name)) {
        return false;
    }
    for (const std::string_view suffix : packages) {
        if (name.ends_with(suffix)) {
            return false;
        }
    }
    // Music libraries are entered only when the caller asks for it.
    return musicLibraries == MusicLibraries::enter || !name.ends_with(".musiclibrary");
}

std::string groupedCount(std::int64_t count) {
    QLocale locale = QLocale::system();
    // Clears OmitGroupSeparator so that the grouping is shown even when the system locale omits
    // it.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(count)).toStdString();
}

WalkReports::WalkReports(const ProgressHandler& progress, std::string verb, std::stop_token stop)
    : progress_(progress), verb_(std::move(verb)), stop_(std::move(stop)) {}

FileWalker::Reports WalkReports::nextWalk() {
    // The new walk's counts are its own running totals, so the total from the earlier walks is
    // kept as the base they are added to.
    listedBefore_ = listed_;
    return {[this](const FileWalker::Entry& folder, int error) { unreadable(folder.path, error); },
            [this](std::int64_t items) { listed(items); }};
}

void WalkReports::listed(std::int64_t items) {
    // Example: listed_ is 19,000 and this walk brings it to 61,000. The mark already reported is 0
    // and the mark reached is 3, so "Looked at 20,000", "40,000" and "60,000 files" are all sent.
    const std::int64_t reported = listed_ / filesPerProgressReport;
    listed_ = listedBefore_ + items;
    const std::int64_t reached = listed_ / filesPerProgressReport;
    // Every mark passed is told, even when one count passes several: how often the walk hears of
    // its listing depends on how busy the machine is, what is reported must not.
    for (std::int64_t mark = reported + 1; progress_ && mark <= reached && !stop_.stop_requested();
         ++mark) {
        progress_(ScanProgress{
            std::nullopt, verb_ + " " + groupedCount(mark * filesPerProgressReport) + " files"});
    }
}

void WalkReports::unreadable(const std::string& folder, int error) {
    // A folder that went away meanwhile is no closed folder; roots inside one another meet the
    // same closed folder twice. What the probe cannot judge (a path too long for it to name, or
    // a failure that is no refusal, such as too many open files) keeps the walk's own reason.
    auto reason = readability::whyUnreadable(folder);
    // These errors mean the path vanished or changed under the walk.
    const bool wentAway = error == ENOENT || error == ENOTDIR || error == ELOOP;
    const bool refused = error == EACCES || error == EPERM;
    // The probe's reason wins; the walk's own error text is used only for a nonzero error that is
    // neither a vanished path nor a refusal, or for a refusal on a path of at least PATH_MAX
    // bytes.
    if (!reason && error != 0 && !wentAway && (!refused || folder.size() >= PATH_MAX)) {
        reason = std::strerror(error);
    }
    // A folder without a reason is not recorded, and a path already recorded is not recorded
    // again.
    if (!reason || std::ranges::any_of(unreadable_, [&](const UnreadableFolder& known) {
            return known.path == folder;
        })) {
        return;
    }
    unreadable_.push_back({folder, std::move(*reason)});
}

} // namespace ferrow::clutter
