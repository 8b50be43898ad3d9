#pragma once

#include "JunkFixture.h"
#include "core/Paths.h"
#include "platform/fs/PathChecks.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow::testsupport {

// Every entry under the roots (not following links), with what identifies its state: the kind,
// and for files the size and modification time, for links the target.
inline std::map<std::string, std::string> listing(const std::vector<std::string>& roots) {
    std::map<std::string, std::string> entries;
    for (const auto& root : roots) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            struct stat info {};
            const std::string path = entry.path().string();
            ::lstat(path.c_str(), &info);
            if (S_ISDIR(info.st_mode)) {
                entries[path] = "folder";
            } else if (S_ISLNK(info.st_mode)) {
                entries[path] = "link to " + std::filesystem::read_symlink(entry.path()).string();
            } else {
                entries[path] = "file " + std::to_string(info.st_size) + " changed " +
                                std::to_string(info.st_mtim.tv_sec) + "." +
                                std::to_string(info.st_mtim.tv_nsec);
            }
        }
    }
    return entries;
}

// What differs between two listings, entry by entry: "gone <path>", "new <path>", "changed <path>".
inline std::vector<std::string> differences(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after) {
    std::vector<std::string> out;
    for (const auto& [path, state] : before) {
        const auto found = after.find(path);
        if (found == after.end()) {
            out.push_back("gone " + path);
        } else if (found->second != state) {
            out.push_back("changed " + path);
        }
    }
    for (const auto& [path, state] : after) {
        if (!before.contains(path)) {
            out.push_back("new " + path);
        }
    }
    return out;
}

// The listing without the entries at or inside any of `paths`.
inline std::map<std::string, std::string> without(std::map<std::string, std::string> entries,
                                                  const std::set<std::string>& paths) {
    std::erase_if(entries, [&](const auto& entry) {
        return std::ranges::any_of(paths, [&](const std::string& path) {
            return paths::isSameOrInside(entry.first, path);
        });
    });
    return entries;
}

// Sets the times of a tree, its contents first.
inline void age(const std::string& root, std::chrono::system_clock::time_point when) {
    if (paths::isDirectory(root)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            setTimes(entry.path().string(), when);
        }
    }
    setTimes(root, when);
}

// A file of `size` bytes at `path` inside `item`, the whole item last changed at `when`.
inline void plant(const std::string& item, const std::string& inside, std::int64_t size,
                  std::chrono::system_clock::time_point when) {
    writeFileOfSize(inside.empty() ? item : item + "/" + inside, size);
    age(item, when);
}

} // namespace ferrow::testsupport
