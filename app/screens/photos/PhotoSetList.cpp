/*
 * Shows a tab's sets as a virtual column: only sets near the view get a `PhotoGroupRow`, placed by
 * arithmetic on a canvas sized to hold every set. The constructor creates one row for the first
 * set so fitCanvas can measure `rowHeight_`. Scrolling and resizing call place, which frees rows
 * whose set left the range and gives the free ones to the sets that entered. New rows are made
 * only when no free row is left, and rows are never deleted; unused ones are hidden.
 */
#include "screens/photos/PhotoSetList.h"

#include "screens/photos/PhotoGroupRow.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace brimvale {

PhotoSetList::PhotoSetList(PhotosModel& model, ThumbnailCache& thumbnails,
                           std::vector<ferrow::PhotoGroup> groups, QWidget* parent)
    : QScrollArea(parent), model_(model), thumbnails_(thumbnails), groups_(std::move(groups)),
      canvas_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the photos and boxes in the rows take the keyboard
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas is sized here, not by a layout, so a row that changes never lays out the rest.
    setWidgetResizable(false);
    setWidget(canvas_);
    viewport()->setAutoFillBackground(false);
    canvas_->setAutoFillBackground(false);
    if (!groups_.empty()) {
        // This row exists from the start so fitCanvas has a row to measure.
        slots_.push_back({new PhotoGroupRow(model_, thumbnails_, groups_.front(), canvas_), 0});
    }
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PhotoSetList::place);
    fitCanvas();
    place();
}

int PhotoSetList::contentHeight() const {
    const int count = static_cast<int>(groups_.size());
    // For example, 3 sets 100 high give 3·100 + 2·12 + 24 = 348.
    return count * rowHeight_ + std::max(0, count - 1) * spacing + bottomMargin;
}

std::vector<PhotoGroupRow*> PhotoSetList::rows() const {
    std::vector<Slot> shown;
    std::ranges::copy_if(slots_, std::back_inserter(shown),
                         [](const Slot& slot) { return slot.index >= 0; });
    std::ranges::sort(shown, {}, &Slot::index);
    std::vector<PhotoGroupRow*> rows;
    std::ranges::transform(shown, std::back_inserter(rows), &Slot::row);
    return rows;
}

int PhotoSetList::indexOf(const PhotoGroupRow* row) const {
    const auto found = std::ranges::find(slots_, row, &Slot::row);
    return found == slots_.end() ? -1 : found->index;
}

void PhotoSetList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitCanvas();
    place();
}

void PhotoSetList::fitCanvas() {
    if (!slots_.empty()) {
        // Every row is as tall as the first at this width.
        const PhotoGroupRow* row = slots_.front().row;
        const int width = viewport()->width() - 2 * sideMargin;
        // Uses heightForWidth when the row supports it and the width is positive, and otherwise
        // the size hint.
        rowHeight_ = row->hasHeightForWidth() && width > 0 ? row->heightForWidth(width)
                                                           : row->sizeHint().height();
    }
    canvas_->resize(viewport()->width(), contentHeight());
}

void PhotoSetList::place() {
    if (groups_.empty()) {
        return;
    }
    const int count = static_cast<int>(groups_.size());
    const int top = verticalScrollBar()->value();
    // One extra set is kept on each side of the view. For example, with a pitch of 112, a top of
    // 500 and a view 400 high, sets 3 to 9 get rows, clamped to the last set. The pitch is at
    // least `spacing`, so the division is never by zero.
    const int first = std::max(0, top / pitch() - 1);
    const int last = std::min(count - 1, (top + viewport()->height()) / pitch() + 1);
    // Rows whose set left the range are spare.
    std::vector<bool> shown(static_cast<std::size_t>(last - first + 1), false);
    for (Slot& slot : slots_) {
        if (slot.index < first || slot.index > last) {
            slot.index = -1;
        } else {
            shown[static_cast<std::size_t>(slot.index - first)] = true;
        }
    }
    // `spare` only moves forward, so each search resumes after the last free row taken.
    auto spare = slots_.begin();
    for (int index = first; index <= last; ++index) {
        if (shown[static_cast<std::size_t>(index - first)]) {
            continue;
        }
        spare = std::find_if(spare, slots_.end(), [](const Slot& slot) { return slot.index < 0; });
        const auto& group = groups_[static_cast<std::size_t>(index)];
        if (spare == slots_.end()) {
            slots_.push_back({new PhotoGroupRow(model_, thumbnails_, group, canvas_), index});
            // push_back can invalidate iterators, and no free row is left anyway, so later sets
            // also get new rows.
            spare = slots_.end();
        } else {
            spare->row->setGroup(group);
            spare->index = index;
        }
    }
    const int width = canvas_->width() - 2 * sideMargin;
    for (const Slot& slot : slots_) {
        if (slot.index < 0) {
            slot.row->hide();
            continue;
        }
        const QRect place(sideMargin, slot.index * pitch(), width, rowHeight_);
        // Geometry is set only when it changes, which avoids relayouting rows that stayed put.
        if (slot.row->geometry() != place) {
            slot.row->setGeometry(place);
        }
        slot.row->show();
    }
}

} // namespace brimvale
