// Items put back from the Trash return to the map: the places they left and reached are measured
// again, and only those parts of the tree change (the whole map, when a file with several links
// came back).
#include "models/modules/SpaceLensModel.h"

#include "core/Paths.h"
#include "models/kit/GuiThread.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "platform/fs/PathChecks.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using NodePtr = SpaceLensModel::NodePtr;

// The deepest folder of the tree that holds `path` below it (the top at least).
NodePtr deepestFolderAbove(const NodePtr& top, const std::string& path) {
    NodePtr node = top;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const auto& child : node->children) {
            if (child->isDirectory && ferrow::paths::isStrictlyInside(path, child->path)) {
                node = child;
                deeper = true;
                break;
            }
        }
    }
    return node;
}

// The node of the tree at exactly `path`, if the tree holds one.
NodePtr nodeAt(const NodePtr& top, const std::string& path) {
    NodePtr above = deepestFolderAbove(top, path);
    if (above->path == path) {
        return above;
    }
    const auto found = std::ranges::find(above->children, path, &ferrow::SpaceNode::path);
    return found == above->children.end() ? nullptr : *found;
}

// The item directly inside `top` on the way down to `path`.
std::string topLevelItem(const std::string& top, const std::string& path) {
    const std::size_t start = top.size() + (top.ends_with('/') ? 0 : 1);
    const std::size_t end = path.find('/', start);
    return path.substr(0, end);
}

// Where the Trash describes an item lying directly in its "files" folder.
std::string trashInfoOf(const std::string& trashed) {
    const std::string trash = ferrow::paths::parent(ferrow::paths::parent(trashed));
    return ferrow::paths::appending(ferrow::paths::appending(trash, "info"),
                                    ferrow::paths::lastComponent(trashed) + ".trashinfo");
}

// What is read again on the worker.
struct Plan {
    // Places the tree holds a node for: the node gives way to what is there now.
    std::set<std::string> replaced;
    // Items directly inside the top that the tree holds no node for, each with the restored
    // items inside it (the item itself, or deeper ones): their old share of the top's size is
    // what they hold now less what came back.
    std::map<std::string, std::vector<std::string>> added;
};

struct Measured {
    std::string path;
    NodePtr node;              // none when nothing is there
    std::int64_t returned = 0; // for an added item: the bytes that came back inside it
    bool added = false;
};

// What the worker read: the places, or, when a file with several links came back, the whole map
// read again in one walk, which counts each such file once, at its first path, as the map did.
struct Remeasured {
    std::vector<Measured> places;
    NodePtr whole;
};

NodePtr measure(LensEngine& engine, const std::string& path) {
    if (ferrow::paths::isDirectory(path)) {
        // Not stopped part-way: a part of a folder would weigh less than the folder. A measure
        // no longer wanted is dropped once read (see bringBack), and the places read again are
        // only the folders that hold what came back.
        return engine.scan(path, SpaceLensModel::keepThreshold, SpaceLensModel::maxChildren, {},
                           {});
    }
    if (!ferrow::paths::exists(path)) {
        return nullptr;
    }
    auto node = std::make_shared<ferrow::SpaceNode>(path, false);
    node->size = engine.allocatedSize(path);
    std::error_code error;
    node->linkedBelow = std::filesystem::hard_link_count(path, error) > 1 && !error;
    return node;
}

bool keeps(const ferrow::SpaceNode& node) {
    return node.unreadable || node.size >= SpaceLensModel::keepThreshold;
}

// Puts a folder's children back in the order and number a build leaves them, then does the same
// for each folder above it.
void tidyUpwards(NodePtr folder) {
    for (; folder; folder = folder->parent.lock()) {
        auto& children = folder->children;
        std::erase_if(children, [](const NodePtr& child) { return !keeps(*child); });
        std::ranges::stable_sort(children, std::greater<>{}, &ferrow::SpaceNode::size);
        if (children.size() > static_cast<std::size_t>(SpaceLensModel::maxChildren)) {
            children.resize(static_cast<std::size_t>(SpaceLensModel::maxChildren));
        }
    }
}

// Puts `now` (none: nothing) in the place of `before` below `parent` and moves the sizes above.
void replaceBelow(const NodePtr& parent, const NodePtr& before, const NodePtr& now,
                  std::int64_t delta) {
    if (before) {
        std::erase(parent->children, before);
    }
    if (now && keeps(*now)) {
        now->parent = parent;
        parent->children.push_back(now);
    }
    for (NodePtr above = parent; above; above = above->parent.lock()) {
        above->size = std::max<std::int64_t>(0, above->size + delta);
    }
    tidyUpwards(parent);
}

} // namespace

QFuture<void> SpaceLensModel::bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
    assertGuiThread();
    if (!tree_ || phase_.isScanning()) {
        return QtFuture::makeReadyFuture();
    }
    const NodePtr top = tree_;
    Plan plan;
    const auto planFor = [&](const std::string& path, bool arrived) {
        if (!ferrow::paths::isStrictlyInside(path, top->path)) {
            return;
        }
        const NodePtr above = deepestFolderAbove(top, path);
        if (above != top) {
            plan.replaced.insert(above->path);
            return;
        }
        const std::string item = topLevelItem(top->path, path);
        if (nodeAt(top, item)) {
            plan.replaced.insert(item);
        } else if (arrived) {
            plan.added[item].push_back(path);
        }
        // A place left below the top where the map shows nothing held too little to show.
    };
    for (const auto& entry : restored) {
        planFor(ferrow::paths::normalized(entry.original), true);
        if (entry.trashed) {
            const std::string trashed = ferrow::paths::normalized(*entry.trashed);
            planFor(trashed, false);
            // Its description beside the Trash's "files" folder went with it.
            planFor(trashInfoOf(trashed), false);
        }
    }
    // A place inside another one read again is read with it.
    std::erase_if(plan.replaced, [&plan](const std::string& path) {
        return std::ranges::any_of(plan.replaced, [&path](const std::string& other) {
            return ferrow::paths::isStrictlyInside(path, other);
        });
    });
    if (plan.replaced.empty() && plan.added.empty()) {
        return QtFuture::makeReadyFuture();
    }

    auto engine = engines_.lens;
    // Not const: the job takes its copy by a move (see detached).
    std::stop_token stop = bringBackStop_.get_token();
    return continuations_.then(
        detached(Priority::utility,
                 [engine, plan = std::move(plan), stop, topPath = top->path] {
                     Remeasured read;
                     std::vector<Measured>& measured = read.places;
                     for (const auto& path : plan.replaced) {
                         NodePtr node = stop.stop_requested() ? nullptr : measure(*engine, path);
                         // A folder that could not be read keeps what the map knew of it.
                         if (node || !ferrow::paths::isDirectory(path)) {
                             measured.push_back({path, std::move(node), 0, false});
                         }
                     }
                     for (const auto& [path, items] : plan.added) {
                         Measured item{path,
                                       stop.stop_requested() ? nullptr : measure(*engine, path), 0,
                                       true};
                         for (const auto& inside : items) {
                             item.returned += engine->allocatedSize(inside);
                         }
                         measured.push_back(std::move(item));
                     }
                     // Measured alone, a place weighs each of its linked files, which the map may
                     // count at another path: only a walk of the whole map tells where it counts.
                     const bool linked = std::ranges::any_of(measured, [](const Measured& place) {
                         return place.node && place.node->linkedBelow;
                     });
                     if (linked && !stop.stop_requested()) {
                         read.whole = engine->scan(topPath, SpaceLensModel::keepThreshold,
                                                   SpaceLensModel::maxChildren, {}, {});
                     }
                     return read;
                 }),
        [this, top, stop](const Remeasured& read) {
            // A build stored meanwhile has mapped the disk as it is.
            if (stop.stop_requested() || tree_ != top) {
                return;
            }
            if (read.whole) {
                // The same map, its contents as the walk found them.
                top->size = read.whole->size;
                top->unreadable = read.whole->unreadable;
                top->linkedBelow = read.whole->linkedBelow;
                top->children = read.whole->children;
                for (const auto& child : top->children) {
                    child->parent = top;
                }
            } else {
                for (const Measured& place : read.places) {
                    const std::int64_t now = place.node ? place.node->size : 0;
                    if (place.added) {
                        // What came back weighed nothing in the map before.
                        replaceBelow(top, nullptr, place.node, std::min(now, place.returned));
                        continue;
                    }
                    const NodePtr before = nodeAt(top, place.path);
                    const NodePtr parent = before ? before->parent.lock() : nullptr;
                    if (parent) {
                        replaceBelow(parent, before, place.node, now - before->size);
                    }
                }
            }
            reattachCurrent();
            setHovered(nullptr);
            setIfChanged(this, revision_, revision_ + 1, &SpaceLensModel::revisionChanged);
        });
}

void SpaceLensModel::reattachCurrent() {
    if (!tree_ || !current_) {
        return;
    }
    const std::string shown = current_->path;
    if (!ferrow::paths::isSameOrInside(shown, tree_->path)) {
        return;
    }
    const NodePtr above = deepestFolderAbove(tree_, shown);
    const NodePtr exact = nodeAt(tree_, shown);
    setCurrent(exact && exact->isDirectory ? exact : above);
}

} // namespace brimvale
