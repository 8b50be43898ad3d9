/*
 * Draws a node's sunburst chart and maps the mouse and keys onto its segments. Segments are
 * recomputed by sunburst::segments on each new node or revision. The rendered image is cached
 * under a DrawnFor (build counter, size, pixel ratio, colours) and redrawn in paint when any of
 * these differ, or drawn on a worker when drawing ahead is on. The mouse never sets the hover
 * here: moves emit hoverChanged and the owner calls setHovered back. The keyboard position
 * focused_ is an index into segments_, -1 for none; arrows step it through sunburst::stepped, and
 * Return and clicks emit openRequested.
 */
#include "screens/spacelens/Sunburst.h"

#include "design/focus/FocusRing.h"
#include "design/focus/ReturnKey.h"
#include "models/kit/ContinueOn.h"
#include "models/kit/Pools.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace brimvale {

Sunburst::Sunburst(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // Reached by Tab: a click opens a segment without moving the keyboard there.
    setFocusPolicy(Qt::TabFocus);
}

void Sunburst::setNode(NodePtr node) {
    // The same node pointer keeps the keyboard position and the cached drawing.
    if (node == node_) {
        return;
    }
    node_ = std::move(node);
    rebuild();
}

// The hovered segment is painted over the cached image at full strength, so only a repaint is
// needed.
void Sunburst::setHovered(NodePtr node) {
    if (node == hovered_) {
        return;
    }
    hovered_ = std::move(node);
    update();
}

void Sunburst::setRevision(int revision) {
    if (revision == revision_) {
        return;
    }
    revision_ = revision;
    rebuild();
}

void Sunburst::setDrawnAhead(bool ahead) {
    // Read only by rebuild; setting it draws nothing by itself.
    drawnAhead_ = ahead;
}

void Sunburst::setFocusedNode(const NodePtr& node) {
    const auto found = std::ranges::find_if(
        segments_, [&node](const sunburst::Segment& segment) { return segment.node == node; });
    // When the node is not among the segments this falls back to the first segment in next order,
    // or -1 when stepped finds none.
    focused_ = found != segments_.end() ? static_cast<int>(found - segments_.begin())
                                        : sunburst::stepped(segments_, -1, sunburst::Step::next);
    // Listeners hear of it only while the chart has focus; otherwise focusInEvent reports it
    // later.
    if (hasFocus()) {
        emit focusedChanged(focusedNode());
    }
    update();
}

Sunburst::NodePtr Sunburst::focusedNode() const {
    return focused_ >= 0 ? segments_[static_cast<std::size_t>(focused_)].node : nullptr;
}

void Sunburst::rebuild() {
    // The keyboard stays on its node while the node is still drawn.
    const NodePtr focused = focusedNode();
    // A null node gives no segments, so only the ring is drawn and the keyboard position becomes
    // -1.
    segments_ = node_ ? sunburst::segments(*node_) : std::vector<sunburst::Segment>{};
    const auto found =
        std::ranges::find_if(segments_, [&focused](const sunburst::Segment& segment) {
            return segment.node == focused;
        });
    focused_ =
        focused && found != segments_.end() ? static_cast<int>(found - segments_.begin()) : -1;
    // Bumping made_ makes current() differ from every earlier DrawnFor, so the next paint or
    // worker result redraws.
    ++made_;
    if (drawnAhead_) {
        drawAhead();
    }
    update();
}

Sunburst::DrawnFor Sunburst::current() const {
    return {made_, size(), devicePixelRatioF(), sunburst::Colours::resolved()};
}

void Sunburst::drawAhead() {
    const DrawnFor wanted = current();
    // drawing_ marks a draw in flight; while it equals current(), paintEvent leaves the chart area
    // blank.
    drawing_ = wanted;
    // The worker gets the places of the segments only: the nodes stay on this thread.
    std::vector<sunburst::Segment> places = segments_;
    for (auto& segment : places) {
        segment.node.reset();
    }
    continueOn(this,
               detached(Priority::userInitiated,
                        [places = std::move(places), wanted] {
                            return sunburst::drawing(places, QSizeF(wanted.size), wanted.ratio,
                                                     wanted.colours);
                        }),
               [this, wanted](const QImage& image) {
                   // The whole DrawnFor is compared, so a resize or colour change after the start
                   // also discards the result.
                   if (drawing_ != wanted) {
                       return; // a later set of segments is drawn instead
                   }
                   drawing_.reset();
                   drawn_ = image;
                   drawnFor_ = wanted;
                   update();
               });
}

QSize Sunburst::sizeHint() const {
    return {330, 330};
}

void Sunburst::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area = size();
    const DrawnFor shown = current();
    // If the widget changes after a draw ahead starts, for example from 330×330 to 400×400,
    // drawing_ no longer matches and the chart is drawn here on the spot at the new size.
    if (drawing_ != shown) {
        if (drawnFor_ != shown) {
            drawn_ = sunburst::drawing(segments_, area, shown.ratio, shown.colours);
            drawnFor_ = shown;
        }
        paintDrawing(painter, area);
    }
    // The ring goes on top, around the focused segment or, without one, around the whole chart.
    if (focused_ >= 0) {
        focusRing::paint(painter, *this,
                         sunburst::shape(segments_[static_cast<std::size_t>(focused_)], area));
    } else {
        // The ring is inset by its own width so it stays inside the chart's outer edge.
        const double r = sunburst::radius(area) - focusRing::width;
        const QPointF c = sunburst::centre(area);
        QPainterPath circle;
        circle.addEllipse(c, r, r);
        focusRing::paint(painter, *this, circle);
    }
}

void Sunburst::paintDrawing(QPainter& painter, const QSizeF& area) {
    const auto hovered = std::ranges::find_if(segments_, [this](const sunburst::Segment& segment) {
        return hovered_ && segment.node == hovered_;
    });
    if (hovered == segments_.end()) {
        painter.drawImage(QPointF(0, 0), drawn_);
        return;
    }
    // Everything but the hovered segment from the drawing, which shows it at full strength.
    const QPainterPath hoveredShape = sunburst::shape(*hovered, area);
    QPainterPath around;
    // With odd-even filling, the full rectangle plus the segment's shape makes a clip covering
    // everything except the segment.
    around.setFillRule(Qt::OddEvenFill);
    around.addRect(QRectF(QPointF(0, 0), area));
    around.addPath(hoveredShape);
    painter.save();
    painter.setClipPath(around);
    painter.drawImage(QPointF(0, 0), drawn_);
    painter.restore();
    // Uses the colours the cached image was drawn with, so the hovered segment matches the rest.
    sunburst::paintSegment(painter, *hovered, area, drawnFor_->colours, true);
}

Sunburst::NodePtr Sunburst::nodeAt(const QPointF& point) const {
    const auto segment = sunburst::hit(point, size(), segments_);
    return segment ? segment->node : nullptr;
}

void Sunburst::mouseMoveEvent(QMouseEvent* event) {
    NodePtr under = nodeAt(event->position());
    if (under != hovered_) {
        // Emitted only on a change; hovered_ itself changes when the owner calls setHovered.
        emit hoverChanged(std::move(under));
    }
    QWidget::mouseMoveEvent(event);
}

bool Sunburst::event(QEvent* event) {
    // A modal dialog or another window taking over does not always send the chart a leave, and
    // when it closes elsewhere no move arrives here to correct the hover.
    switch (event->type()) {
    case QEvent::HoverLeave:
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
        dropHover();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Sunburst::leaveEvent(QEvent* event) {
    dropHover();
    QWidget::leaveEvent(event);
}

void Sunburst::dropHover() {
    // The segment the keyboard is on stays shown as hovered.
    emit hoverChanged(hasFocus() ? focusedNode() : nullptr);
}

void Sunburst::keyPressEvent(QKeyEvent* event) {
    if (returnKey::matches(*event)) {
        event->accept();
        if (focused_ >= 0 && !event->isAutoRepeat()) {
            const sunburst::Segment& segment = segments_[static_cast<std::size_t>(focused_)];
            // Return opens a directory that has children; any other segment gets the same target a
            // click would.
            const bool opens = segment.node->isDirectory && !segment.node->children.empty();
            emit openRequested(opens ? segment.node : clickTarget(segment));
        }
        return;
    }
    // The keypad modifier is ignored so keypad arrows also move; any other modifier goes on to
    // QWidget.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
            moveFocus(sunburst::Step::previous);
            return;
        case Qt::Key_Right:
            moveFocus(sunburst::Step::next);
            return;
        case Qt::Key_Down:
            moveFocus(sunburst::Step::outward);
            return;
        case Qt::Key_Up:
            moveFocus(sunburst::Step::inward);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void Sunburst::moveFocus(sunburst::Step step) {
    const int next = sunburst::stepped(segments_, focused_, step);
    // When stepped returns the same index (for instance at an end), nothing repaints or is
    // emitted.
    if (next != focused_) {
        focused_ = next;
        update();
        emit focusedChanged(focusedNode());
    }
}

void Sunburst::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The first focus on a chart with no keyboard position starts on the first segment in next
    // order.
    if (focused_ < 0) {
        focused_ = sunburst::stepped(segments_, -1, sunburst::Step::next);
    }
    update();
    emit focusedChanged(focusedNode());
}

void Sunburst::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
    // Null tells the owner the keyboard has left the chart.
    emit focusedChanged(nullptr);
}

Sunburst::NodePtr Sunburst::clickTarget(const sunburst::Segment& segment) {
    // A depth-1 segment targets its node's parent while that parent still exists; deeper segments,
    // and depth-1 segments whose parent is gone, target their own node.
    if (segment.depth == 1) {
        if (NodePtr parent = segment.node->parent.lock()) {
            return parent;
        }
    }
    return segment.node;
}

void Sunburst::mouseReleaseEvent(QMouseEvent* event) {
    // A release off the widget, after dragging away, or with another button, does nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    const auto segment = sunburst::hit(event->position(), size(), segments_);
    if (segment) {
        emit openRequested(clickTarget(*segment));
    }
}

} // namespace brimvale
