#pragma once

#include "screens/spacelens/SunburstGeometry.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace brimvale {

// The contents of one folder as two rings around an empty centre: its children inside, their
// children outside, every arc proportional to its size. Keeps no state of its own beyond what it
// is given: it tells which node is under the pointer and which node a click asks to open, and
// the caller decides. The segments are made again when the folder or the revision changes.
class Sunburst : public QWidget {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<ferrow::SpaceNode>;

    explicit Sunburst(QWidget* parent = nullptr);

    void setNode(NodePtr node);
    void setHovered(NodePtr node);
    void setRevision(int revision);

    const NodePtr& node() const { return node_; }
    const std::vector<sunburst::Segment>& segments() const { return segments_; }

    QSize sizeHint() const override;

signals:
    // The node under the pointer, or none; told when it changes and when the pointer leaves.
    void hoverChanged(NodePtr node);
    // The node a click asks to open: an inner segment's own node, an outer segment's parent.
    void openRequested(NodePtr node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    NodePtr nodeAt(const QPointF& point) const;

    NodePtr node_;
    NodePtr hovered_;
    int revision_ = 0;
    std::vector<sunburst::Segment> segments_;
};

} // namespace brimvale
