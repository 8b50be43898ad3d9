/*
 * Builds tree nodes named from their paths and answers questions that follow the tree's links: the
 * bytes not covered by a node's kept children, and the chain of nodes from the root down.
 */
#include "host/spacelens/SpaceNode.h"

#include "core/StartupDisk.h"
#include <algorithm>

#include "core/Paths.h"
#include "core/Sum.h"

namespace ferrow {
namespace {

std::string nodeName(const std::string& path) {
    return path == "/" ? std::string(startupDiskName)
                       : paths::lastComponent(paths::normalized(path));
}

} // namespace

SpaceNode::SpaceNode(std::string nodePath, bool directory)
    : path(std::move(nodePath)), name(nodeName(path)), isDirectory(directory) {}

std::int64_t SpaceNode::otherSize() const {
    const std::int64_t kept = sum(children, [](const auto& child) { return child->size; });
    // Clamped at 0 so that children adding up past their folder's size never give a negative rest
    // to draw.
    return std::max<std::int64_t>(size - kept, 0);
}

std::vector<std::shared_ptr<SpaceNode>> SpaceNode::ancestry() {
    std::vector<std::shared_ptr<SpaceNode>> chain;
    // Stops at the root, whose parent link is empty, or at a parent no longer held.
    for (auto node = shared_from_this(); node != nullptr; node = node->parent.lock()) {
        chain.push_back(node);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::vector<std::shared_ptr<const SpaceNode>> SpaceNode::ancestry() const {
    auto chain = const_cast<SpaceNode*>(this)->ancestry();
    return {chain.begin(), chain.end()};
}

} // namespace ferrow
