#pragma once

#include "host/spacelens/SpaceNode.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "models/LastCopyGuard.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

// The Space Lens module: which folder is mapped, the folder-size tree of the last build, the node
// shown, the node under the pointer and the checked nodes. Nodes of the tree are plain objects
// that notify nobody: edits made inside the tree are announced by `revision`. Lives on the GUI
// thread; the tree reaches it from the worker once, when the build is complete.
class SpaceLensModel final : public QObject {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<ferrow::SpaceNode>;

    // The folder to map.
    struct Root {
        enum class Kind { home, disk, custom };
        Kind kind = Kind::home;
        // The chosen folder's path; only for `custom`.
        std::string path;

        static Root home() { return {Kind::home, {}}; }
        static Root disk() { return {Kind::disk, {}}; }
        static Root custom(std::string path) { return {Kind::custom, std::move(path)}; }

        bool operator==(const Root& other) const {
            return kind == other.kind && (kind != Kind::custom || path == other.path);
        }
    };

    // What maps are built with: files and folders below this size stay out of the tree, and a
    // folder keeps at most this many children.
    static constexpr std::int64_t keepThreshold = 5'242'880;
    static constexpr int maxChildren = 120;
    // The history title of the removals.
    static constexpr const char* historyTitle = QT_TRANSLATE_NOOP("SpaceLensModel", "Space Lens");

    explicit SpaceLensModel(EngineServices engines, QObject* parent = nullptr);
    // Stops the scan and waits for the jobs under way.
    ~SpaceLensModel() override;

    const Root& root() const { return root_; }
    const Phase& phase() const { return phase_; }
    // The root node of the last completed build; none before the first and after a failed one.
    const NodePtr& tree() const { return tree_; }
    // The node whose children are shown.
    const NodePtr& current() const { return current_; }
    // The node under the pointer, in the chart or in the list.
    const NodePtr& hovered() const { return hovered_; }
    // The checked nodes by path.
    const std::set<std::string>& selected() const { return selected_; }
    // Counts the removals; the chart and the list are built afresh when it changes.
    int revision() const { return revision_; }
    // True from the start of a move to the Trash until its outcome is handed back.
    bool isTrashing() const { return trashing_; }

    // The checked nodes the tree holds, a checked folder standing for every checked node inside
    // it, in depth-first order (each node before its children).
    std::vector<NodePtr> selectedNodes() const;
    // The sum of the sizes of `selectedNodes()`.
    std::int64_t selectedSize() const;

    // The folder a root maps.
    std::string folder(const Root& root) const;
    // The name a root is shown by: "Home", the startup volume's own name, or the chosen folder's
    // last path component.
    QString rootName(const Root& root) const;
    // The name a node is shown by: its own, but the startup volume's name for the disk's top.
    QString nodeName(const ferrow::SpaceNode& node) const;

    void setRoot(Root root);
    void setCurrent(NodePtr node);
    void setHovered(NodePtr node);
    void setSelected(std::set<std::string> selected);

    // Starts a build of `root`, stopping the one before. The future finishes when the result is
    // stored or dropped.
    QFuture<void> scan();
    // Runs one build as part of the task whose token is `stop`.
    QFuture<void> scanAndWait(std::stop_token stop);
    // Stops waiting for the running build: done with the previous map, idle without one.
    void cancel();

    // Shows a node's children: only a folder with at least one child opens; the hover is then
    // cleared. True when it opened.
    bool open(const NodePtr& node);
    // Shows the parent of the node shown, when it has one.
    void back();

    // The check of removals against the duplicate sets found (none until handed one).
    void setLastCopies(LastCopyGuard guard) { lastCopies_ = std::move(guard); }
    // The names of the files of which moving the checked nodes would leave no copy.
    QStringList lastCopiesTaken() const;

    // Moves the checked nodes to the Trash, takes from the tree what is gone from the disk,
    // unchecks everything and counts a revision. Unless `lastCopies` is `remove`, a node that
    // would take the last copy of a duplicate set stays, a failure. Gives the outcome for the
    // report.
    QFuture<ferrow::CleanOutcome> trashSelected(LastCopies lastCopies = LastCopies::keep);

    // Brings items put back from the Trash into the map without a new build: the folders that
    // hold them (and the Trash folders they left) are measured again and take their places in
    // the tree, the sizes above them follow, and a revision is counted. Only the smallest mapped
    // folder holding each place is read again; for an item whose nearest mapped folder is the
    // map's top, only the item's own top-level folder is. When a place read holds a file with
    // several links, the whole map is read again in one walk instead and takes the walk's
    // contents: each such file then counts once, at its first path, as in a build. Nothing is
    // checked by it. Ignored without a map or while a build runs (which maps the disk as it is).
    // The future finishes when the map has been updated or the update dropped (a new build came
    // first).
    QFuture<void> bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored);

signals:
    void rootChanged();
    void phaseChanged();
    void treeChanged();
    void currentChanged();
    void hoveredChanged();
    void selectedChanged();
    void revisionChanged();
    void isTrashingChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void setPhase(Phase phase);
    void setTree(NodePtr tree);
    void setTrashing(bool trashing);
    void store(NodePtr tree, const std::string& folder);
    void takeOut(const NodePtr& node);
    // Points the shown node at the node of the same path in the tree, or the nearest folder above
    // it that the tree holds.
    void reattachCurrent();

    EngineServices engines_;
    Root root_ = Root::home();
    Phase phase_ = Phase::idle();
    NodePtr tree_;
    NodePtr current_;
    NodePtr hovered_;
    std::set<std::string> selected_;
    int revision_ = 0;
    bool trashing_ = false;
    TaskSlot task_;
    // Stops the measuring for items put back: a new build or the model's end.
    std::stop_source bringBackStop_;
    mutable std::optional<QString> diskName_;
    LastCopyGuard lastCopies_;
    Continuations continuations_{this};
};

} // namespace brimvale
