#pragma once

#include "host/spacelens/SpaceNode.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;

namespace brimvale {

// The path from the top of the map down to the folder shown: one button per folder, separated by
// chevrons; the folder shown is in the primary colour, the ones above it in ink2.
class Breadcrumb : public QWidget {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<ferrow::SpaceNode>;

    // `nameOf` gives the text shown for each node.
    Breadcrumb(const NodePtr& node, const std::function<QString(const ferrow::SpaceNode&)>& nameOf,
               QWidget* parent = nullptr);

    const std::vector<QAbstractButton*>& buttons() const { return buttons_; }

signals:
    void chosen(std::shared_ptr<ferrow::SpaceNode> node);

private:
    std::vector<QAbstractButton*> buttons_;
};

} // namespace brimvale
