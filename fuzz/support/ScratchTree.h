#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A temporary folder for the whole fuzzing process, removed when the process ends normally
// (a crashing input leaves it behind, for a look at what was written). The
// readers that take a root folder (/proc, /sys, /etc, the application data folder) are pointed
// into it, and each input is written there as files before the reader runs.
class ScratchTree {
public:
    static ScratchTree& shared();

    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const;

    // Writes the file (creating its folders), or removes it when `contents` is nothing, so that
    // a file an input leaves out is missing for the reader.
    void put(std::string_view relative, std::optional<std::string_view> contents) const;

    // Empties the folder `base` and writes the files an input describes: each part is a relative
    // path on its first line (plain names, no "." or "..", at most `maxDepth` of them) and the
    // file's contents after it. Parts whose path is unusable or clashes with another are left out.
    void putTree(std::string_view base, const std::vector<std::string_view>& files,
                 int maxDepth) const;

private:
    ScratchTree();
    ~ScratchTree();
    std::string root_;
};

// Makes the current environment read /proc, /sys, /etc, the XDG folders and the application data
// folder inside the scratch tree ("proc", "sys", "etc", "home/...", "data"), with a clock that
// moves on by one second at every reading.
void useScratchEnvironment();

} // namespace fuzz
