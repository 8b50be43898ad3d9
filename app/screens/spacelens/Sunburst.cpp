#include "screens/spacelens/Sunburst.h"

#include "design/style/Palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace brimvale {

Sunburst::Sunburst(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void Sunburst::setNode(NodePtr node) {
    if (node == node_) {
        return;
    }
    node_ = std::move(node);
    rebuild();
}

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

void Sunburst::rebuild() {
    segments_ = node_ ? sunburst::segments(*node_) : std::vector<sunburst::Segment>{};
    update();
}

QSize Sunburst::sizeHint() const {
    return {330, 330};
}

void Sunburst::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area = size();
    QPen outline(palette::canvas.resolve(), 1.5);
    outline.setJoinStyle(Qt::MiterJoin);
    for (const auto& segment : segments_) {
        QColor fill = sunburst::color(segment.colorIndex).resolve();
        qreal opacity = segment.depth == 0 ? 1.0 : 0.55;
        if (hovered_ && segment.node == hovered_) {
            opacity *= 0.75;
        }
        fill.setAlphaF(static_cast<float>(opacity));
        const QPainterPath path = sunburst::shape(segment, area);
        painter.fillPath(path, fill);
        painter.strokePath(path, outline);
    }
}

Sunburst::NodePtr Sunburst::nodeAt(const QPointF& point) const {
    const auto segment = sunburst::hit(point, size(), segments_);
    return segment ? segment->node : nullptr;
}

void Sunburst::mouseMoveEvent(QMouseEvent* event) {
    NodePtr under = nodeAt(event->position());
    if (under != hovered_) {
        emit hoverChanged(std::move(under));
    }
    QWidget::mouseMoveEvent(event);
}

void Sunburst::leaveEvent(QEvent* event) {
    emit hoverChanged(nullptr);
    QWidget::leaveEvent(event);
}

void Sunburst::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    const auto segment = sunburst::hit(event->position(), size(), segments_);
    if (!segment) {
        return;
    }
    NodePtr target = segment->node;
    if (segment->depth == 1) {
        if (NodePtr parent = target->parent.lock()) {
            target = std::move(parent);
        }
    }
    emit openRequested(std::move(target));
}

} // namespace brimvale
