#include "host/junk/JunkLocation.h"

#include "core/Paths.h"
#include "host/junk/FolderModes.h"
#include "platform/fs/PathChecks.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The name without one compression suffix (".gz", ".xz", ...), and whether it had one.
std::pair<std::string_view, bool> withoutCompression(std::string_view name) {
    constexpr std::array<std::string_view, 5> compressed{".gz", ".xz", ".bz2", ".zst", ".lz4"};
    for (const std::string_view suffix : compressed) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            return {name.substr(0, name.size() - suffix.size()), true};
        }
    }
    return {name, false};
}

// Whether a folder is at `path` itself, not a link to one.
bool isFolderItself(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether `folder` lies in `root` ("" for "/") and every component after it is a folder itself.
bool reachedWithoutLinks(const std::string& root, const std::string& folder) {
    const std::string base = root.empty() ? "/" : paths::normalized(root);
    if (!paths::isSameOrInside(folder, base)) {
        return false;
    }
    std::size_t end = base == "/" ? 0 : base.size();
    while (end < folder.size()) {
        end = folder.find('/', end + 1);
        if (end == std::string::npos) {
            end = folder.size();
        }
        if (!isFolderItself(folder.substr(0, end))) {
            return false;
        }
    }
    return true;
}

// Every folder matching `pattern` (components of "*" match any listable folder, and only a folder
// itself, not a link to one, unless `followLinks`), appended to `out`; `done` is the part of the
// path already matched.
void expand(const std::string& done, std::string_view rest, bool followLinks,
            std::vector<std::string>& out) {
    while (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        out.push_back(done.empty() ? "/" : done);
        return;
    }
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    const std::string_view remaining =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    const std::string base = done.empty() ? "/" : done;
    if (component != "*") {
        expand(paths::appending(base, component), remaining, followLinks, out);
        return;
    }
    std::vector<std::string> matches;
    for (auto& path : JunkScanner::children(base).value_or(std::vector<std::string>{})) {
        // Only folders this user may list; an unreadable one holds nothing to offer.
        const bool folder = followLinks ? paths::isDirectory(path) : isFolderItself(path);
        if (folder && ::access(path.c_str(), R_OK | X_OK) == 0) {
            matches.push_back(std::move(path));
        }
    }
    std::ranges::sort(matches);
    for (const auto& match : matches) {
        expand(match, remaining, followLinks, out);
    }
}

// The name without what rotation appends: a number (".1"), ".old" or a date ("-20240101"); the
// name itself when it has none of them.
std::string_view withoutRotation(std::string_view name) {
    if (name.ends_with(".old") && name.size() > 4) {
        return name.substr(0, name.size() - 4);
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && allDigits(name.substr(dot + 1))) {
        return name.substr(0, dot);
    }
    const std::size_t dash = name.rfind('-');
    if (dash != std::string_view::npos && dash > 0 && name.size() - dash - 1 == 8 &&
        allDigits(name.substr(dash + 1))) {
        return name.substr(0, dash);
    }
    return name;
}

bool isArchivedJournal(std::string_view name) {
    return name.ends_with(".journal~") ||
           (name.ends_with(".journal") && name.find('@') != std::string_view::npos);
}

// A log of an application's own: "log", "logs", "x.log", or such a log rotated.
bool isLogName(std::string_view name) {
    const std::string_view base = withoutRotation(withoutCompression(name).first);
    return base == "log" || base == "logs" || (base.size() > 4 && base.ends_with(".log"));
}

} // namespace

bool isRotatedLogName(const std::string& name) {
    if (isArchivedJournal(name)) {
        return true;
    }
    const auto [base, compressed] = withoutCompression(name);
    return compressed || withoutRotation(base) != base;
}

bool JunkLocation::offers(const std::string& name) const {
    if (excluded.contains(name)) {
        return false;
    }
    switch (only) {
    case Only::any:
        return true;
    case Only::logs:
        return isLogName(name);
    case Only::rotatedLogs:
        return isRotatedLogName(name);
    case Only::suffixes:
        return std::ranges::any_of(words, [&](const std::string& suffix) {
            return name.size() > suffix.size() && name.ends_with(suffix);
        });
    case Only::names:
        return words.contains(name);
    }
    return false;
}

std::vector<std::string> folders(const JunkLocation& location) {
    std::vector<std::string> out;
    if (location.path.find('*') == std::string::npos) {
        out.push_back(location.path);
    } else {
        expand(std::string(), location.path, !location.system, out);
    }
    std::erase_if(out, [&](const std::string& folder) {
        return !paths::exists(folder) ||
               (location.system && !reachedWithoutLinks(location.root, folder));
    });
    return out;
}

} // namespace ferrow
