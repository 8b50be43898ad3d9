#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferrow {

// One node of the folder-size tree. A node holds its children strongly and its parent weakly, so
// a tree lives exactly as long as its root is held.
class SpaceNode final : public std::enable_shared_from_this<SpaceNode> {
public:
    // A node for the path, sized 0, without children or parent. The name is `startupDiskName` for
    // "/" and the path's last component otherwise. Nodes live in shared pointers
    // (std::make_shared), which the parent links and `ancestry` rely on.
    SpaceNode(std::string path, bool isDirectory);

    const std::string path;
    const std::string name;
    const bool isDirectory;
    std::int64_t size = 0; // allocated bytes: a file's own, a folder's everything below it
    std::vector<std::shared_ptr<SpaceNode>> children; // kept children, largest first
    std::weak_ptr<SpaceNode> parent;                  // absent for the root
    // A folder this user cannot read: its size is unknown, not 0, and it is kept whatever its
    // size so that the map can say so.
    bool unreadable = false;
    // A folder holding, in it or below it, a file with several links: it weighs that file only
    // when the walk met this path of it first, so measured alone it may weigh more.
    bool linkedBelow = false;

    const std::string& id() const { return path; }
    const std::string& url() const { return path; }
    // The size minus the children's sizes, never below 0: what is drawn as smaller items.
    std::int64_t otherSize() const;
    // The nodes from the root down to this one, both included, following the parent links.
    std::vector<std::shared_ptr<SpaceNode>> ancestry();
    std::vector<std::shared_ptr<const SpaceNode>> ancestry() const;
};

} // namespace ferrow
