#pragma once

#include "host/spacelens/SpaceNode.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"

#include <QObject>

#include <memory>
#include <set>
#include <string>

namespace brimvale {

// The Space Lens module: the folder-size tree of the mapped folder, the node shown and the
// checked nodes.
class SpaceLensModel final : public QObject {
    Q_OBJECT
public:
    explicit SpaceLensModel(EngineServices engines, QObject* parent = nullptr);

    const Phase& phase() const { return phase_; }
    // The root of the last completed build; none before the first.
    const std::shared_ptr<ferrow::SpaceNode>& tree() const { return tree_; }
    // The checked nodes by path.
    const std::set<std::string>& selected() const { return selected_; }

signals:
    void phaseChanged();
    void treeChanged();
    void selectedChanged();

private:
    EngineServices engines_;
    Phase phase_ = Phase::idle();
    std::shared_ptr<ferrow::SpaceNode> tree_;
    std::set<std::string> selected_;
};

} // namespace brimvale
