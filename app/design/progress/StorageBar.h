#pragma once

#include "design/style/ColorPair.h"

#include <QUuid>
#include <QWidget>

#include <vector>

namespace brimvale {

// How a disk's space divides: one rectangle per segment, each its share of the width less a
// 2-point gap, on a `sunk` capsule that shows what is left.
class StorageBar : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QUuid id;
        qreal value = 0;
        ColorPair color;
    };

    StorageBar(std::vector<Segment> segments, qreal total, qreal height, QWidget* parent = nullptr);

    void setSegments(std::vector<Segment> segments, qreal total);
    // Each segment's rectangle for a bar of the given size, in order.
    static std::vector<QRectF> segmentRects(const std::vector<Segment>& segments, qreal total,
                                            const QSizeF& size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Segment> segments_;
    qreal total_;
    qreal height_;
};

} // namespace brimvale
