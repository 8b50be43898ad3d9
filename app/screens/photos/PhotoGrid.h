#pragma once

#include "core/photos/PhotoItem.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace brimvale {

class PhotosModel;
class ThumbnailCache;

// Single photos and videos as a grid of square cells (columns at least 130 wide, 4 apart), each
// with its size on a dark capsule and, when marked, the red tick and a dimmed look. A video's
// cell shows its frame darkened towards the foot, its file name above the size and its running
// time (when known) with a play mark at the top. A click marks
// or unmarks a cell. Painted as one widget, so only the cells in view are drawn and only their
// thumbnails are asked for; its height follows its width.
class PhotoGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumCell = 130;
    static constexpr int gap = 4;
    static constexpr int sideMargin = 24;
    static constexpr int bottomMargin = 24;

    PhotoGrid(PhotosModel& model, ThumbnailCache& thumbnails, std::vector<ferrow::PhotoItem> items,
              QWidget* parent = nullptr);

    int columns() const;
    qreal cellSide() const;
    // The cell of the item at `index`.
    QRectF cellRect(int index) const;
    // The item under a point, or -1.
    int indexAt(const QPointF& point) const;
    int heightForWidthOf(int width) const;
    // What a video's cell says over its frame; nothing for a photo.
    struct VideoCaption {
        QString name;
        QString duration; // empty when not known
    };
    std::optional<VideoCaption> videoCaption(int index) const;
    // Where a video's cell shows its name and its running time.
    QRectF nameRect(int index) const;
    QRectF durationRect(int index) const;
    const std::vector<ferrow::PhotoItem>& items() const { return items_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightForWidthOf(width); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static int columnsFor(int width);
    // An item's size on its dark capsule, drawn once per text and scale and then copied.
    const QImage& sizeLabel(std::size_t index, qreal scale);
    static QImage renderedSizeLabel(const QString& text, qreal scale);
    static QFont labelFont();
    static QFont nameFont();
    static qreal labelHeight();
    void paintVideoCaption(QPainter& painter, int index);
    static constexpr qsizetype maxLabels = 512;

    PhotosModel& model_;
    ThumbnailCache& thumbnails_;
    std::vector<ferrow::PhotoItem> items_;
    // The cell of each item by identifier, to repaint only the cell whose thumbnail arrived.
    QHash<QByteArray, int> indexOf_;
    QHash<QString, QImage> labels_;
    QHash<QString, QImage> olderLabels_;
    qreal labelScale_ = 0;
};

} // namespace brimvale
