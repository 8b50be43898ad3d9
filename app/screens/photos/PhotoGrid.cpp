/*
 * Lays out a fixed list of items as square cells in rows, derives every cell's rectangle from the
 * widget's width, and paints only the rows the exposed area touches. Each painted cell asks the
 * thumbnail cache for its image. The constructor's hash from identifier to index lets a
 * thumbnail's arrival repaint just that cell, and a change of the model's selection repaints the
 * whole grid. Size labels are rendered once into images kept in two generations of hashes. A left
 * click toggles the item's mark in the model, which then repaints through selectedChanged.
 */
#include "screens/photos/PhotoGrid.h"

#include "core/Paths.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Shapes.h"
#include "models/PathTexts.h"
#include "models/modules/PhotosModel.h"
#include "screens/photos/PhotoPainting.h"
#include "screens/photos/PhotoTexts.h"
#include "screens/photos/ThumbnailCache.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brimvale {

namespace type = metrics::type;

PhotoGrid::PhotoGrid(PhotosModel& model, ThumbnailCache& thumbnails,
                     std::vector<ferrow::PhotoItem> items, QWidget* parent)
    : QWidget(parent), model_(model), thumbnails_(thumbnails), items_(std::move(items)) {
    // The height-for-width policy lets a parent layout size the grid's height from heightForWidth.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    connect(&model, &PhotosModel::selectedChanged, this, qOverload<>(&QWidget::update));
    indexOf_.reserve(static_cast<qsizetype>(items_.size()));
    // QHash::insert replaces an existing key, so if an identifier occurs twice, only its last
    // index is kept and only that cell is repainted on arrival.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        indexOf_.insert(QByteArray::fromStdString(items_[i].id), static_cast<int>(i));
    }
    connect(&thumbnails, &ThumbnailCache::loaded, this, [this](const QByteArray& id) {
        if (const auto found = indexOf_.constFind(id); found != indexOf_.constEnd()) {
            update(cellRect(*found).toAlignedRect());
        }
    });
}

// Each column takes a cell plus one gap, and the row has one gap fewer than it has columns, hence
// the gap added to inner. For a width of 600, inner is 552 and (552 + 4) / 134 gives 4 columns. It
// is never less than 1, even for widths narrower than the margins.
int PhotoGrid::columnsFor(int width) {
    const int inner = width - 2 * sideMargin;
    return std::max(1, (inner + gap) / (minimumCell + gap));
}

int PhotoGrid::columns() const {
    return columnsFor(width());
}

qreal PhotoGrid::cellSide() const {
    const int n = columns();
    // The cells share what the margins and gaps leave over. For a width of 600 with 4 columns:
    // (600 − 48 − 12) / 4 = 135. The floor of 1 keeps a very narrow grid from having empty or
    // negative cells.
    return std::max<qreal>(1, qreal(width() - 2 * sideMargin - gap * (n - 1)) / n);
}

QRectF PhotoGrid::cellRect(int index) const {
    const int n = columns();
    const qreal pitch = cellSide() + gap;
    // Cells fill row by row. With 4 columns, index 5 is row 1, column 1; with a side of 135 (pitch
    // 139) its left is round(24 + 139) = 163, its top is 139, and its width is round(24 + 139 +
    // 135) − 163 = 135.
    const int row = index / n;
    const int column = index % n;
    // Cells start and end on whole pixels, so thumbnails are copied rather than resampled and
    // each cell is clipped to a plain rectangle.
    const qreal left = std::round(sideMargin + column * pitch);
    const qreal top = std::round(row * pitch);
    return {left, top, std::round(sideMargin + column * pitch + cellSide()) - left,
            std::round(row * pitch + cellSide()) - top};
}

int PhotoGrid::indexAt(const QPointF& point) const {
    const int n = columns();
    const qreal pitch = cellSide() + gap;
    // Points in the left margin or above the grid have no cell. Without this check, a negative
    // coordinate would truncate towards zero into column or row 0.
    if (point.x() < sideMargin || point.y() < 0) {
        return -1;
    }
    const int column = static_cast<int>((point.x() - sideMargin) / pitch);
    const int row = static_cast<int>(point.y() / pitch);
    const int index = row * n + column;
    // Column and row come from the pitch, so a point in a gap still maps to a cell. The contains
    // test against the rounded cell rejects it, as it does points past the last column or item.
    if (column >= n || index >= static_cast<int>(items_.size()) ||
        !cellRect(index).contains(point)) {
        return -1;
    }
    return index;
}

int PhotoGrid::heightForWidthOf(int width) const {
    const int n = columnsFor(width);
    // Repeats cellSide's formula for a width that need not be the current one.
    const qreal side = std::max<qreal>(1, qreal(width - 2 * sideMargin - gap * (n - 1)) / n);
    const int rows = (static_cast<int>(items_.size()) + n - 1) / n;
    // The rows are rounded up, and there is no gap after the last row. For 10 items at a width of
    // 600: 3 rows × 135 + 2 × 4 = 413, plus 24, gives 437. Zero items gives a height of just the
    // bottom margin.
    return static_cast<int>(std::ceil(rows * side + std::max(0, rows - 1) * gap)) + bottomMargin;
}

QSize PhotoGrid::sizeHint() const {
    // The narrowest width that still fits four cells at their minimum side: 48 + 520 + 12 = 580.
    const int width = 2 * sideMargin + 4 * minimumCell + 3 * gap;
    return {width, heightForWidthOf(width)};
}

const QImage& PhotoGrid::sizeLabel(std::size_t index, qreal scale) {
    // Images carry their device pixel ratio, so a change of scale makes every cached label
    // unusable.
    if (scale != labelScale_) {
        labels_.clear();
        olderLabels_.clear();
        labelScale_ = scale;
    }
    // Keyed by the shown text rather than by the item, so all items with the same size text share
    // one image.
    const QString text = phototexts::bytes(items_[index].size);
    if (const auto found = labels_.constFind(text); found != labels_.constEnd()) {
        return *found;
    }
    // A full cache starts afresh, keeping its labels a while longer for the cells still in view.
    if (labels_.size() >= maxLabels) {
        // The full hash becomes the older generation and a new one starts. A text still found in
        // the older generation is copied across instead of being rendered again. Callers must use
        // the returned reference before calling again, since either hash may change on the next
        // call.
        olderLabels_ = std::exchange(labels_, {});
    }
    const auto older = olderLabels_.constFind(text);
    return *labels_.insert(text, older != olderLabels_.constEnd() ? *older
                                                                  : renderedSizeLabel(text, scale));
}

QFont PhotoGrid::labelFont() {
    return Fonts::monospacedDigits(type::badge, QFont::DemiBold);
}

QFont PhotoGrid::nameFont() {
    return Fonts::system(type::caption, QFont::DemiBold);
}

qreal PhotoGrid::labelHeight() {
    // The same height the size capsule gets in renderedSizeLabel, which nameRect uses to stand
    // clear of it.
    return QFontMetricsF(labelFont()).height() + 4;
}

std::optional<PhotoGrid::VideoCaption> PhotoGrid::videoCaption(int index) const {
    const ferrow::PhotoItem& item = items_.at(static_cast<std::size_t>(index));
    if (!item.isVideo) {
        return std::nullopt;
    }
    return VideoCaption{pathtexts::shown(ferrow::paths::lastComponent(item.id)),
                        phototexts::duration(item.duration)};
}

QRectF PhotoGrid::nameRect(int index) const {
    const QRectF cell = cellRect(index);
    const qreal height = QFontMetricsF(nameFont()).height();
    // The size capsule is drawn with its foot 5 above the cell's bottom. The name's foot goes 3
    // above that capsule's top. Its left edge at 10 matches the capsule text, which starts 5
    // inside a capsule that itself starts 5 in.
    const qreal bottom = std::round(cell.bottom() - 5 - labelHeight()) - 3;
    // In line with the texts of the capsules below and above it.
    return {cell.left() + 10, bottom - height, cell.width() - 20, height};
}

QRectF PhotoGrid::durationRect(int index) const {
    const QRectF cell = cellRect(index);
    const auto caption = videoCaption(index);
    const qreal text = caption && !caption->duration.isEmpty()
                           ? QFontMetricsF(labelFont()).horizontalAdvance(caption->duration) + 4
                           : 0;
    // The fixed 20 holds the play mark (6 in, 8 wide, 4 after it), and the text adds its advance
    // plus 4. With no duration the capsule holds only the mark.
    return {cell.left() + 5, cell.top() + 5, 8 + 12 + text, labelHeight()};
}

void PhotoGrid::paintVideoCaption(QPainter& painter, int index) {
    const auto caption = videoCaption(index);
    if (!caption) {
        return;
    }
    const QRectF cell = cellRect(index);
    const QRectF name = nameRect(index);
    // The foot darkens so that white text reads over any frame.
    QLinearGradient scrim(0, name.top() - 14, 0, cell.bottom());
    scrim.setColorAt(0, QColor(0, 0, 0, 0));
    scrim.setColorAt(1, QColor(0, 0, 0, qRound(0.6 * 255)));
    painter.fillRect(
        QRectF(cell.left(), name.top() - 14, cell.width(), cell.bottom() - name.top() + 14), scrim);
    painter.setPen(Qt::white);
    painter.setFont(nameFont());
    painter.drawText(
        name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont()).elidedText(caption->name, Qt::ElideMiddle, name.width()));

    const QRectF capsule = durationRect(index);
    painter.fillPath(shapes::capsule(capsule), QColor(0, 0, 0, qRound(0.55 * 255)));
    // The play mark: a triangle pointing right.
    const qreal side = 8;
    const QPointF at(capsule.left() + 6, capsule.center().y() - side / 2);
    QPainterPath play;
    play.moveTo(at);
    // A height of 0.87 times the side, about √3/2, makes the triangle equilateral.
    play.lineTo(at + QPointF(side * 0.87, side / 2));
    play.lineTo(at + QPointF(0, side));
    play.closeSubpath();
    painter.fillPath(play, Qt::white);
    if (!caption->duration.isEmpty()) {
        painter.setFont(labelFont());
        painter.drawText(capsule.adjusted(6 + side + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         caption->duration);
    }
}

QImage PhotoGrid::renderedSizeLabel(const QString& text, qreal scale) {
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    // The image is sized in device pixels, while setDevicePixelRatio keeps its device-independent
    // size at the logical size. At scale 2, a 40 × 18 label becomes an 80 × 36 image.
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(QPointF(0, 0), size);
    painter.fillPath(shapes::capsule(capsule), QColor(0, 0, 0, qRound(0.55 * 255)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, text);
    return image;
}

void PhotoGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int n = columns();
    const qreal pitch = cellSide() + gap;
    // Rows come from the exposed rectangle. With a pitch of 139, an exposed span from 300 to 700
    // gives rows 2 to 5, so with 4 columns it gives indices 8 to 23, capped at the item count.
    const int firstRow = std::max(0, static_cast<int>(event->rect().top() / pitch));
    const int lastRow = static_cast<int>(event->rect().bottom() / pitch);
    const int count = static_cast<int>(items_.size());
    const qreal scale = devicePixelRatioF();
    for (int index = firstRow * n; index < std::min(count, (lastRow + 1) * n); ++index) {
        const auto at = static_cast<std::size_t>(index);
        const ferrow::PhotoItem& item = items_[at];
        const QRectF cell = cellRect(index);
        const bool marked = model_.selected().contains(item.id);
        // The cell alone is repainted when its thumbnail arrives (see the constructor).
        const auto shown = thumbnails_.thumbnail(QByteArray::fromStdString(item.id),
                                                 cell.size().toSize(), nullptr);
        // Opacity, clip and antialiasing are set per cell, so save and restore keep one cell's
        // state from leaking into the next.
        painter.save();
        painter.setOpacity(marked ? 0.6 : 1.0);
        painter.setClipRect(cell);
        photopaint::paintThumbnail(painter, cell, shown);
        painter.setRenderHint(QPainter::Antialiasing);
        paintVideoCaption(painter, index);
        const QImage& label = sizeLabel(at, scale);
        const QSizeF labelSize = label.deviceIndependentSize();
        painter.drawImage(
            QPointF(cell.left() + 5, std::round(cell.bottom() - 5 - labelSize.height())), label);
        if (marked) {
            const qreal tick = photopaint::tickSide;
            photopaint::paintDiscardTick(
                painter, QRectF(cell.right() - 5 - tick, cell.bottom() - 5 - tick, tick, tick));
        }
        painter.restore();
    }
}

void PhotoGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Acts on release, and only on a point inside a cell; gaps and margins are ignored.
    if (const int index = indexAt(event->position()); index >= 0) {
        model_.toggle(items_[static_cast<std::size_t>(index)].id);
    }
}

} // namespace brimvale
