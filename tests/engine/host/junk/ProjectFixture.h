#pragma once

#include "support/TempDir.h"

#include <chrono>
#include <initializer_list>
#include <string>

namespace ferrow::testsupport {

// Creates a project folder holding `items` (paths relative to it; a trailing "/" makes a folder,
// anything else a small file) and dates the items and then the folder itself `when`, so that
// creating them leaves no newer date behind.
inline void makeProject(const std::string& folder, std::initializer_list<std::string> items,
                        std::chrono::system_clock::time_point when) {
    makeDirs(folder);
    for (const auto& item : items) {
        if (item.ends_with('/')) {
            makeDirs(folder + "/" + item);
        } else {
            writeFile(folder + "/" + item, "x");
        }
    }
    for (const auto& item : items) {
        std::string path = folder + "/" + item;
        if (path.ends_with('/')) {
            path.pop_back();
        }
        setTimes(path, when);
    }
    setTimes(folder, when);
}

} // namespace ferrow::testsupport
