#pragma once

#include "screens/spacelens/SunburstGeometry.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace brimvale {

// The contents of one folder as two rings around an empty centre: its children inside, their
// children outside, every arc proportional to its size. Keeps no state of its own beyond what it
// is given and the segment the keyboard is on: it tells which node is under the pointer, which
// segment has the keyboard focus and which node a click or Return asks to open, and the caller
// decides. The segments are made again when the folder or the revision changes.
//
// One Tab stop: Left and Right move to the previous and next segment of the ring, Down out to the
// first segment inside the focused one, Up back in to the one holding it; the focused segment is
// drawn with the focus ring while the chart has the focus. Return opens it as a click does, a
// folder of the outer ring included.
class Sunburst : public QWidget {
    Q_OBJECT
public:
    using NodePtr = std::shared_ptr<ferrow::SpaceNode>;

    explicit Sunburst(QWidget* parent = nullptr);

    void setNode(NodePtr node);
    void setHovered(NodePtr node);
    void setRevision(int revision);
    // Puts the keyboard on a node's segment (none: the first segment) for when the chart has the
    // focus.
    void setFocusedNode(const NodePtr& node);

    const NodePtr& node() const { return node_; }
    const std::vector<sunburst::Segment>& segments() const { return segments_; }
    // The node of the segment the keyboard is on; none before the chart had the focus.
    NodePtr focusedNode() const;

    QSize sizeHint() const override;

signals:
    // The node under the pointer, or none; told when it changes and when the pointer leaves,
    // the window goes inactive or a modal dialog blocks it (a file chooser, an alert).
    void hoverChanged(NodePtr node);
    // The node a click asks to open: an inner segment's own node, an outer segment's parent.
    // Return asks for the focused segment's own node when it is a folder that has children.
    void openRequested(NodePtr node);
    // The segment the keyboard is on, told when it moves and when the chart takes the focus;
    // none when the chart loses the focus.
    void focusedChanged(NodePtr node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuild();
    NodePtr nodeAt(const QPointF& point) const;
    // What a click on a segment opens.
    static NodePtr clickTarget(const sunburst::Segment& segment);
    void moveFocus(sunburst::Step step);
    // The pointer is no longer over the chart, or no longer reaches it.
    void dropHover();

    NodePtr node_;
    NodePtr hovered_;
    int revision_ = 0;
    std::vector<sunburst::Segment> segments_;
    // The index of the segment the keyboard is on; -1 for none.
    int focused_ = -1;
};

} // namespace brimvale
