#pragma once

#include "core/photos/PhotoGroup.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QHBoxLayout;
class QMenu;
class QScrollArea;

namespace brimvale {

class PhotosModel;
class TextView;
class ThumbnailCache;

// One photo of a set row: its thumbnail, dimmed with the red tick when marked, else ringed in
// amber; the "Best" badge on the set's best photo. A click marks or unmarks it; its context menu
// offers "Keep Only This".
class PhotoSetCell : public QWidget {
    Q_OBJECT
public:
    // The thumbnail's side; the cell adds 4 on every side.
    static constexpr int thumbSide = 120;

    PhotoSetCell(PhotosModel& model, ThumbnailCache& thumbnails,
                 std::shared_ptr<const ferrow::PhotoGroup> group, std::string id,
                 QWidget* parent = nullptr);

    // Shows another photo (the cell is reused as the list scrolls).
    void bind(std::shared_ptr<const ferrow::PhotoGroup> group, std::string id);

    const std::string& id() const { return id_; }
    bool isMarked() const;
    bool isBest() const;
    // The thumbnail's rectangle inside the cell.
    QRectF thumbRect() const;
    // Opens the context menu at a point of the cell (without waiting for it).
    QMenu* openMenu(const QPoint& at);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PhotosModel& model_;
    ThumbnailCache& thumbnails_;
    std::shared_ptr<const ferrow::PhotoGroup> group_;
    std::string id_;
};

// A set of exact copies or look-alikes in a card: the date of its first photo, the count, the
// reasons as tags and what it frees, over its photos side by side. A row can be given another
// set, so that a long list needs rows only for the sets in view.
class PhotoGroupRow : public QWidget {
    Q_OBJECT
public:
    PhotoGroupRow(PhotosModel& model, ThumbnailCache& thumbnails, ferrow::PhotoGroup group,
                  QWidget* parent = nullptr);

    // Shows another set in this row, reusing its widgets.
    void setGroup(ferrow::PhotoGroup group);

    const ferrow::PhotoGroup& group() const { return *group_; }
    TextView* dateView() const { return date_; }
    TextView* countView() const { return count_; }
    TextView* freesView() const { return frees_; }
    const std::vector<TextView*>& tags() const { return tags_; }
    const std::vector<PhotoSetCell*>& cells() const { return cells_; }

    // "Unknown date" without a first photo or its date.
    static QString dateText(const ferrow::PhotoGroup& group);

private:
    PhotosModel& model_;
    ThumbnailCache& thumbnails_;
    std::shared_ptr<const ferrow::PhotoGroup> group_;
    QHBoxLayout* header_;
    QHBoxLayout* strip_;
    QScrollArea* stripScroller_;
    TextView* date_;
    TextView* count_;
    TextView* frees_;
    std::vector<TextView*> tags_;
    std::vector<PhotoSetCell*> cells_;
};

} // namespace brimvale
