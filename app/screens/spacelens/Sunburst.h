#pragma once

#include "screens/spacelens/SunburstDrawing.h"
#include "screens/spacelens/SunburstGeometry.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// The contents of one folder as two rings around an empty centre: its children inside, their
// children outside, every arc proportional to its size. Keeps no state of its own beyond what it
// is given, its drawing and the segment the keyboard is on: it tells which node is under the
// pointer, which segment has the keyboard focus and which node a click or Return asks to open, and
// the caller decides. The segments are made again when the folder or the revision changes, and
// drawn once into an image that every paint shows (the hovered segment painted over it).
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
    // Draws each new set of segments on a worker and shows it once drawn, the chart's place
    // staying empty meanwhile; otherwise (the default) they are drawn when first painted. For a
    // chart made as a map comes in: a chart of many segments takes longer to draw than a frame.
    void setDrawnAhead(bool ahead);
    // True while segments drawn ahead are not ready to show.
    bool isDrawing() const { return drawing_.has_value(); }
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
    // What a drawing was made for: the set of segments, the size, the pixel ratio and colours.
    struct DrawnFor {
        std::uint64_t segments = 0;
        QSize size;
        qreal ratio = 0;
        sunburst::Colours colours;
        bool operator==(const DrawnFor&) const = default;
    };

    void rebuild();
    DrawnFor current() const;
    void drawAhead();
    // The drawing, the hovered segment painted over it instead of its drawn self.
    void paintDrawing(QPainter& painter, const QSizeF& area);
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
    // Counts the sets of segments made.
    std::uint64_t made_ = 0;
    bool drawnAhead_ = false;
    QImage drawn_;
    std::optional<DrawnFor> drawnFor_;
    // What the drawing under way on a worker is for.
    std::optional<DrawnFor> drawing_;
    // The index of the segment the keyboard is on; -1 for none.
    int focused_ = -1;
};

} // namespace brimvale
