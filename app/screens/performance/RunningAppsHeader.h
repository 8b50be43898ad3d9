#pragma once

#include <QHeaderView>

namespace brimvale {

// The running applications' column titles, drawn as the rows are: on the pane's background with a
// hairline below, each title inset as its cells are and aligned as they are. The sort arrow sits
// beside the title (after a left-aligned one, before a right-aligned one), never over it; a
// title too long for what is left is elided.
class RunningAppsHeader : public QHeaderView {
    Q_OBJECT
public:
    // The room between a column's edge and its text, the same as in the rows.
    static constexpr int inset = 6;
    static constexpr qreal arrowSide = 8;
    static constexpr qreal arrowGap = 4;

    explicit RunningAppsHeader(QWidget* parent = nullptr);

    // Where the section's title and its arrow (empty without one) are drawn.
    struct Layout {
        QRectF text;
        QRectF arrow;
        QString shown; // the title as drawn, elided when it does not fit
    };
    Layout layoutOf(int logicalIndex, const QRect& rect) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace brimvale
