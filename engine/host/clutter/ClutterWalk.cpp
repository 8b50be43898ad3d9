#include "host/clutter/ClutterWalk.h"

#include "host/clutter/ClutterScanner.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"
#include "platform/fs/RealPath.h"

#include <QLocale>

#include <array>
#include <string_view>

namespace ferrow::clutter {

std::set<std::string> profileDataFolders() {
    const auto environment = platform::Environment::current();
    std::set<std::string> folders;
    for (const std::string* folder :
         {&environment->cacheHome, &environment->configHome, &environment->dataHome,
          &environment->stateHome, &environment->flatpakAppData}) {
        if (folder->empty() || folder->front() != '/') {
            continue;
        }
        const std::string plain = paths::normalized(*folder);
        if (plain == "/") {
            continue;
        }
        folders.insert(plain);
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
    using Decision = FileWalker::Decision;
    if (folder.level >= 1) {
        if (profileFolders.contains(folder.path)) {
            return Decision::skipChildren;
        }
        if (!entersFolderNamed(paths::lastComponent(folder.path), musicLibraries)) {
            return Decision::skipChildren;
        }
    }
    for (const std::string& exclusion : exclusions) {
        if (folder.path.starts_with(exclusion)) {
            return Decision::skipChildren;
        }
    }
    return Decision::proceed;
}

bool entersFolderNamed(std::string_view name, MusicLibraries musicLibraries) {
    static constexpr std::array<std::string_view, 3> packages{".app", ".photoslibrary",
                                                              ".xcarchive"};
    if (name.starts_with('.') || ClutterScanner::skippedHomeFolders().contains(name)) {
        return false;
    }
    for (const std::string_view suffix : packages) {
        if (name.ends_with(suffix)) {
            return false;
        }
    }
    return musicLibraries == MusicLibraries::enter || !name.ends_with(".musiclibrary");
}

std::string groupedCount(std::int64_t count) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(count)).toStdString();
}

} // namespace ferrow::clutter
