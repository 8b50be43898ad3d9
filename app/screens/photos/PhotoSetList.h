#pragma once

#include "core/photos/PhotoGroup.h"

#include <QScrollArea>

#include <vector>

namespace brimvale {

class PhotoGroupRow;
class PhotosModel;
class ThumbnailCache;

// The sets of a tab as a scrolling column of set rows, 12 apart, padded 24 left and right and 24
// at the bottom. All rows are the same height, so the column is laid out by arithmetic: only
// the sets in view and one either side have a row, and rows that scroll out are given the sets
// that scroll in.
class PhotoSetList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int sideMargin = 24;
    static constexpr int bottomMargin = 24;

    PhotoSetList(PhotosModel& model, ThumbnailCache& thumbnails,
                 std::vector<ferrow::PhotoGroup> groups, QWidget* parent = nullptr);

    const std::vector<ferrow::PhotoGroup>& groups() const { return groups_; }
    // The rows showing a set now, in list order.
    std::vector<PhotoGroupRow*> rows() const;
    // The set a row shows now, or -1 for a spare row.
    int indexOf(const PhotoGroupRow* row) const;
    // The distance from the top of one row to the next.
    int pitch() const { return rowHeight_ + spacing; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Slot {
        PhotoGroupRow* row;
        int index; // -1 when spare
    };
    // Gives the sets near the view a row and places the rows.
    void place();
    // Sizes the canvas to hold every row at the view's width.
    void fitCanvas();
    int contentHeight() const;

    PhotosModel& model_;
    ThumbnailCache& thumbnails_;
    std::vector<ferrow::PhotoGroup> groups_;
    QWidget* canvas_;
    std::vector<Slot> slots_;
    int rowHeight_ = 0;
};

} // namespace brimvale
