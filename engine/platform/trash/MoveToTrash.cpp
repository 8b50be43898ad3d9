#include "platform/trash/MoveToTrash.h"

#include "core/Text.h"
#include "platform/Environment.h"
#include "platform/fs/FileOps.h"
#include "platform/trash/TrashFolders.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

constexpr std::size_t maximumNameLength = 255;
constexpr std::string_view infoSuffix = ".trashinfo";
constexpr int maximumAttempts = 10000;

std::error_code lastError() {
    return {errno, std::system_category()};
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A Trash folder of ours that exists and passes `trashFolderFault`, each of its folders made
// and checked before the next is made inside it.
[[nodiscard]] std::error_code prepare(const TrashFolder& folder, uid_t uid) {
    for (const std::string* path : {&folder.directory, &folder.files, &folder.info}) {
        if (::mkdir(path->c_str(), 0700) != 0 && errno != EEXIST) {
            return lastError();
        }
        if (const auto fault = trashFolderFault(folder, uid)) {
            return fault->asError();
        }
    }
    return {};
}

// The volume root that holds `path` on device `device`: the longest mounted volume of the
// environment on that device, else the topmost folder above the item still on that device.
std::string topdirOf(const std::string& path, dev_t device) {
    std::string best;
    const auto environment = Environment::current();
    const auto volumes =
        environment->mountedVolumes ? environment->mountedVolumes() : std::vector<std::string>{};
    for (std::string volume : volumes) {
        while (volume.size() > 1 && volume.back() == '/') {
            volume.pop_back();
        }
        struct stat info {};
        const bool holds = volume != "/" && path.size() > volume.size() + 1 &&
                           path.starts_with(volume) && path[volume.size()] == '/';
        if (holds && volume.size() > best.size() && ::stat(volume.c_str(), &info) == 0 &&
            info.st_dev == device) {
            best = volume;
        }
    }
    if (!best.empty()) {
        return best;
    }
    std::string folder = parentOf(path);
    while (folder != "/") {
        struct stat info {};
        const std::string above = parentOf(folder);
        if (::stat(above.c_str(), &info) != 0 || info.st_dev != device) {
            return folder;
        }
        folder = above;
    }
    return folder;
}

// The Trash folder for an item on another volume than the home folder's.
std::optional<TrashFolder> volumeTrash(const std::string& topdir, uid_t uid,
                                       std::error_code& error) {
    const std::string id = std::to_string(uid);
    const std::string base = topdir == "/" ? std::string() : topdir;
    TrashFolder folder;
    folder.topdir = topdir;
    struct stat shared {};
    const std::string sharedPath = base + "/.Trash";
    if (::lstat(sharedPath.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0) {
        folder.directory = sharedPath + "/" + id;
        folder.files = folder.directory + "/files";
        folder.info = folder.directory + "/info";
        if (!prepare(folder, uid)) {
            return folder;
        }
    }
    folder.directory = base + "/.Trash-" + id;
    folder.files = folder.directory + "/files";
    folder.info = folder.directory + "/info";
    error = prepare(folder, uid);
    if (error) {
        return std::nullopt;
    }
    return folder;
}

std::string deletionDate() {
    const auto now = Environment::current()->now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Cuts a name to at most `length` bytes without splitting a UTF-8 sequence.
std::string cut(const std::string& name, std::size_t length) {
    if (name.size() <= length) {
        return name;
    }
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

} // namespace

std::string trashName(const std::string& name, int attempt) {
    const std::size_t limit = maximumNameLength - infoSuffix.size();
    std::string stem = name;
    std::string extension;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= 16) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::string number = attempt > 1 ? "." + std::to_string(attempt) : std::string();
    if (attempt <= 1 && name.size() <= limit) {
        return name;
    }
    const std::size_t room = limit - number.size() - extension.size();
    return cut(stem, room) + number + extension;
}

namespace {

// The item to move: its path without trailing slashes, its name and its own status.
struct TrashCandidate {
    std::string path;
    std::string name;
    struct stat info {};
};

// Where an item goes: the Trash folder and the Path key its information file records (absolute
// in the home Trash, relative to the volume's top folder otherwise).
struct TrashPlace {
    TrashFolder folder;
    std::string recorded;
};

std::optional<TrashCandidate> candidateAt(const std::string& path, std::error_code& error) {
    if (path.empty() || path.front() != '/') {
        error = {EINVAL, std::system_category()};
        return std::nullopt;
    }
    TrashCandidate candidate;
    candidate.path = path;
    while (candidate.path.size() > 1 && candidate.path.back() == '/') {
        candidate.path.pop_back();
    }
    candidate.name = candidate.path.substr(candidate.path.rfind('/') + 1);
    if (candidate.name.empty() || candidate.name == "." || candidate.name == "..") {
        error = {EINVAL, std::system_category()};
        return std::nullopt;
    }
    if (::lstat(candidate.path.c_str(), &candidate.info) != 0) {
        error = lastError();
        return std::nullopt;
    }
    return candidate;
}

// The home Trash for an item on the home folder's volume, else the Trash of the item's volume.
std::optional<TrashPlace> placeFor(const TrashCandidate& item, std::error_code& error) {
    const auto environment = Environment::current();
    const uid_t uid = environment->uid;
    TrashFolder home = trashFolders().front();
    std::error_code homeError = makeFolders(home.directory);
    struct stat homeInfo {};
    if (!homeError && ::stat(home.directory.c_str(), &homeInfo) != 0) {
        homeError = lastError();
    }
    if (homeError && ::stat(environment->dataHome.c_str(), &homeInfo) != 0 &&
        ::stat(environment->home.c_str(), &homeInfo) != 0) {
        error = homeError;
        return std::nullopt;
    }

    if (item.info.st_dev == homeInfo.st_dev) {
        if (homeError) {
            error = homeError;
            return std::nullopt;
        }
        if ((error = prepare(home, uid))) {
            return std::nullopt;
        }
        return TrashPlace{std::move(home), item.path};
    }
    const std::string topdir = topdirOf(item.path, item.info.st_dev);
    auto folder = volumeTrash(topdir, uid, error);
    if (!folder) {
        return std::nullopt;
    }
    return TrashPlace{std::move(*folder),
                      topdir == "/" ? item.path.substr(1) : item.path.substr(topdir.size() + 1)};
}

// Writes the information file under the first free name and moves the item to that name; a name
// taken meanwhile by another move is given up for the next.
std::optional<TrashedItem> placeInTrash(const TrashCandidate& item, const TrashPlace& place,
                                        std::error_code& error) {
    const std::string deleted = deletionDate();
    const std::string contents =
        "[Trash Info]\nPath=" + percentEncoded(place.recorded) + "\nDeletionDate=" + deleted + "\n";
    for (int attempt = 1; attempt <= maximumAttempts; ++attempt) {
        const std::string candidate = trashName(item.name, attempt);
        const std::string infoFile = place.folder.info + "/" + candidate + std::string(infoSuffix);
        const int descriptor =
            ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = lastError();
            return std::nullopt;
        }
        error = writeAll(descriptor, contents);
        if (::close(descriptor) != 0 && !error) {
            error = lastError();
        }
        if (error) {
            ::unlink(infoFile.c_str());
            return std::nullopt;
        }
        const std::string location = place.folder.files + "/" + candidate;
        error = renameNoReplace(item.path, location);
        if (!error) {
            return TrashedItem{location, infoFile, deleted};
        }
        ::unlink(infoFile.c_str());
        if (error != std::errc::file_exists) {
            return std::nullopt;
        }
        error.clear();
    }
    error = {EEXIST, std::system_category()};
    return std::nullopt;
}

} // namespace

std::optional<TrashedItem> moveToTrash(const std::string& path, std::error_code& error) {
    error.clear();
    const auto item = candidateAt(path, error);
    if (!item) {
        return std::nullopt;
    }
    const auto place = placeFor(*item, error);
    if (!place) {
        return std::nullopt;
    }
    return placeInTrash(*item, *place, error);
}

} // namespace ferrow::platform
