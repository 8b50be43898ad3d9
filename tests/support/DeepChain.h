#pragma once

// A chain of folders nested deeper than a path can name, made and removed one folder at a time
// relative to the one above, so that nothing of it is left behind when a test fails.
#include <cstdint>
#include <string>
#include <string_view>

namespace ferrow::testsupport {

class DeepChain {
public:
    // Makes the folder `top` (its parent must exist) and `levels` folders named `name` nested
    // below it. Throws when it cannot.
    DeepChain(std::string top, int levels, std::string name = "d");
    // Removes the chain with everything put in it.
    ~DeepChain();
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    const std::string& top() const { return top_; }
    int levels() const { return levels_; }
    // The path of the folder at `level` (0: `top`), however long.
    std::string pathAt(int level) const;
    // Writes a new file `name` holding `contents` in the folder at `level` and returns its
    // allocated bytes. Throws when it cannot.
    std::int64_t put(int level, const std::string& name, std::string_view contents) const;
    // Sets the permission bits of the folder at `level`.
    void setMode(int level, unsigned mode) const;

private:
    // The folder at `level`, opened one folder at a time from `top`; the caller closes it.
    int open(int level) const;

    std::string top_;
    std::string name_;
    int levels_;
};

// Removes the item at `path` and, for a folder, everything in it, one folder at a time relative
// to the one above (with no more than two folders open at once), so that a tree deeper than a
// path can name goes too. Folders a test closed are opened first. Nothing when nothing is there.
void removeDeepTree(const std::string& path);

} // namespace ferrow::testsupport
