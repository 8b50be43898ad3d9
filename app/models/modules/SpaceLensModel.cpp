/*
 * Maps a chosen folder into a tree of sized nodes, lets the user move through it, and sends
 * checked nodes to the Trash. scanAndWait resolves the root to a folder, clears the checks and
 * runs the engine scan through runScan. store then keeps the tree both as the whole map and as the
 * current node. open moves down a level and back climbs the weak parent links. Checks are paths.
 * selectedNodes turns them into the topmost checked nodes, which feed selectedSize,
 * lastCopiesTaken and trashSelected. A trash run removes the nodes that went, shrinking every
 * ancestor's size, and bumps the revision because the tree changes in place.
 */
#include "models/modules/SpaceLensModel.h"

#include "core/Paths.h"
#include "models/PathTexts.h"
#include "models/kit/GuiThread.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/ScanFlow.h"

#include <algorithm>

namespace brimvale {

SpaceLensModel::SpaceLensModel(EngineServices engines, QObject* parent)
    : QObject(parent), engines_(std::move(engines)) {}

SpaceLensModel::~SpaceLensModel() {
    task_.cancel();
    bringBackStop_.request_stop();
    continuations_.drain();
}

std::vector<SpaceLensModel::NodePtr> SpaceLensModel::selectedNodes() const {
    std::vector<NodePtr> found;
    if (!tree_ || selected_.empty()) {
        return found;
    }
    // Depth first, each node before its children; a checked node hides what lies inside it.
    std::vector<NodePtr> pending{tree_};
    while (!pending.empty()) {
        NodePtr node = std::move(pending.back());
        pending.pop_back();
        if (selected_.contains(node->path)) {
            found.push_back(std::move(node));
            continue;
        }
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            pending.push_back(*child);
        }
    }
    return found;
}

std::int64_t SpaceLensModel::selectedSize() const {
    // Sums only the topmost checked nodes. Example: a checked /a of 10 GB holding a checked /a/b
    // of 4 GB gives 10 GB, not 14.
    std::int64_t total = 0;
    for (const auto& node : selectedNodes()) {
        total += node->size;
    }
    return total;
}

std::string SpaceLensModel::folder(const Root& root) const {
    switch (root.kind) {
    case Root::Kind::home:
        return engines_.lens->homeFolder();
    case Root::Kind::disk:
        return engines_.lens->diskFolder();
    case Root::Kind::custom:
        return root.path;
    }
    // Reached only for a value outside the enum.
    return {};
}

QString SpaceLensModel::rootName(const Root& root) const {
    switch (root.kind) {
    case Root::Kind::home:
        return tr("Home");
    case Root::Kind::disk:
        // The disk name is asked for once and kept for later calls.
        if (!diskName_) {
            diskName_ = QString::fromStdString(engines_.lens->diskName());
        }
        return *diskName_;
    case Root::Kind::custom:
        return pathtexts::shown(ferrow::paths::lastComponent(root.path));
    }
    return {};
}

QString SpaceLensModel::nodeName(const ferrow::SpaceNode& node) const {
    // A node with no live parent whose path is the disk folder is the disk's root, so it is shown
    // under the disk's name.
    if (node.parent.expired() && node.path == engines_.lens->diskFolder()) {
        return rootName(Root::disk());
    }
    return pathtexts::shown(node.name);
}

void SpaceLensModel::setRoot(Root root) {
    setIfChanged(this, root_, std::move(root), &SpaceLensModel::rootChanged);
}

void SpaceLensModel::setCurrent(NodePtr node) {
    setAlways(this, current_, std::move(node), &SpaceLensModel::currentChanged);
}

void SpaceLensModel::setHovered(NodePtr node) {
    setAlways(this, hovered_, std::move(node), &SpaceLensModel::hoveredChanged);
}

void SpaceLensModel::setSelected(std::set<std::string> selected) {
    setIfChanged(this, selected_, std::move(selected), &SpaceLensModel::selectedChanged);
}

void SpaceLensModel::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &SpaceLensModel::phaseChanged);
}

void SpaceLensModel::setTree(NodePtr tree) {
    setAlways(this, tree_, std::move(tree), &SpaceLensModel::treeChanged);
}

void SpaceLensModel::setTrashing(bool trashing) {
    setIfChanged(this, trashing_, trashing, &SpaceLensModel::isTrashingChanged);
}

QFuture<void> SpaceLensModel::scan() {
    return scanAndWait(task_.restart());
}

QFuture<void> SpaceLensModel::scanAndWait(std::stop_token stop) {
    // Resolved before the scan, so the failure message names the folder that was actually scanned
    // even if the root changes meanwhile.
    const std::string mapped = folder(root_);
    // The new map sees whatever came back; measuring for the old one is over.
    bringBackStop_.request_stop();
    // A stop_source stays stopped once requested, so a fresh one is needed for later bring-back
    // work.
    bringBackStop_ = std::stop_source{};
    // Emptied at every start, even when nothing was checked.
    setAlways(this, selected_, std::set<std::string>{}, &SpaceLensModel::selectedChanged);
    auto engine = engines_.lens;
    return runScan<NodePtr>(
        continuations_, std::move(stop),
        PhaseAccess{[this] { return phase_; }, [this](Phase phase) { setPhase(std::move(phase)); }},
        [engine, mapped](const ferrow::ProgressHandler& progress, std::stop_token token) {
            return engine->scan(mapped, keepThreshold, maxChildren, progress, std::move(token));
        },
        [this, mapped](NodePtr tree) { store(std::move(tree), mapped); });
}

void SpaceLensModel::store(NodePtr tree, const std::string& folder) {
    // A null tree means the folder could not be read. Tree and current become null, and the phase
    // fails with the folder named.
    const bool found = tree != nullptr;
    setTree(tree);
    setCurrent(std::move(tree));
    setPhase(found ? Phase::done()
                   : Phase::failed(tr("Could not read %1.").arg(QString::fromStdString(folder))));
}

void SpaceLensModel::cancel() {
    task_.cancel();
    // An earlier map stays shown as done; without one the screen goes back to idle.
    setPhase(tree_ ? Phase::done() : Phase::idle());
}

bool SpaceLensModel::open(const NodePtr& node) {
    // Null nodes, files and empty folders are not opened. The false result tells the caller
    // nothing changed. The hover is cleared because it belonged to the level just left.
    if (!node || !node->isDirectory || node->children.empty()) {
        return false;
    }
    setCurrent(node);
    setHovered(nullptr);
    return true;
}

void SpaceLensModel::back() {
    if (!current_) {
        return;
    }
    // At the root the lock yields null, and current stays where it is.
    if (NodePtr parent = current_->parent.lock()) {
        setCurrent(std::move(parent));
    }
}

QStringList SpaceLensModel::lastCopiesTaken() const {
    std::vector<std::string> paths;
    for (const auto& node : selectedNodes()) {
        paths.push_back(node->path);
    }
    return lastCopies_.emptiedBy(paths);
}

QFuture<ferrow::CleanOutcome> SpaceLensModel::trashSelected(LastCopies lastCopies) {
    assertGuiThread();
    std::vector<NodePtr> nodes = selectedNodes();
    std::vector<std::string> paths;
    paths.reserve(nodes.size());
    for (const auto& node : nodes) {
        paths.push_back(node->path);
    }
    // Withheld paths are left out of the trash items but kept in `nodes`. They stay in the tree
    // unless the outcome lists them as gone.
    std::set<std::string> withheld = lastCopies_.withheld(paths, lastCopies);
    std::vector<ferrow::Trasher::Item> items;
    items.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (!withheld.contains(node->path)) {
            items.push_back({node->path, node->size});
        }
    }
    setTrashing(true);
    auto engine = engines_.trash;
    auto removal = continuations_.then(
        detached(Priority::normal,
                 [engine, items = std::move(items), title = tr(historyTitle).toStdString()] {
                     return engine->trash(items, title);
                 }),
        [this, nodes = std::move(nodes),
         withheld = std::move(withheld)](ferrow::CleanOutcome outcome) {
            LastCopyGuard::reportWithheld(outcome, withheld);
            // Whatever went leaves the tree, and so does whatever was no longer there.
            const std::set<std::string> gone = outcome.gone();
            for (const auto& node : nodes) {
                if (gone.contains(node->path)) {
                    takeOut(node);
                }
            }
            // The checks are cleared whatever the outcome.
            setAlways(this, selected_, std::set<std::string>{}, &SpaceLensModel::selectedChanged);
            // The tree pointer stays the same while its nodes change, so the revision is what
            // tells views to redraw.
            setIfChanged(this, revision_, revision_ + 1, &SpaceLensModel::revisionChanged);
            setTrashing(false);
            return outcome;
        });
    // Sent before the removal finishes, so the listener can follow it to its report.
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

void SpaceLensModel::takeOut(const NodePtr& node) {
    NodePtr parent = node->parent.lock();
    // Subtracts the node's size from each ancestor up to the root. Example: a 3 GB node under /a
    // (10 GB) under a 50 GB root leaves /a at 7 GB and the root at 47 GB. A node with no parent
    // changes nothing.
    for (NodePtr above = parent; above; above = above->parent.lock()) {
        above->size -= node->size;
    }
    if (parent) {
        std::erase(parent->children, node);
    }
}

} // namespace brimvale
