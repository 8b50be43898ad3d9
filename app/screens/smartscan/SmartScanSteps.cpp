/*
 * Paints the Smart Scan's steps as a column of rows, each a mark and a module title. setSteps
 * turns the map it is given into rows in the order of modules::allCases and repaints only when the
 * rows differ. sizeHint, markRect and paintEvent share rowHeight and rowSpacing, so the rows
 * painted fill exactly the size asked for.
 */
#include "smartscan/SmartScanSteps.h"

#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace type = metrics::type;

namespace {

// One font for measuring and painting, so the size hint matches what is drawn.
QFont rowFont() {
    return Fonts::system(type::body);
}

} // namespace

SmartScanSteps::SmartScanSteps(QWidget* parent) : QWidget(parent) {}

void SmartScanSteps::setSteps(const std::map<Module, bool>& steps) {
    std::vector<std::pair<Module, bool>> rows;
    // Walking allCases rather than the map fixes the order; a module missing from the map gets no
    // row.
    for (const Module module : modules::allCases) {
        if (const auto found = steps.find(module); found != steps.end()) {
            rows.emplace_back(module, found->second);
        }
    }
    // Identical rows, finished flags included: nothing to redo.
    if (rows == rows_) {
        return;
    }
    // Geometry is refreshed only when the number of rows changes; a changed flag needs just a
    // repaint.
    const bool resized = rows.size() != rows_.size();
    rows_ = std::move(rows);
    if (resized) {
        updateGeometry();
    }
    update();
}

qreal SmartScanSteps::markSide() const {
    return Symbols::boxFor(13);
}

int SmartScanSteps::rowHeight() const {
    // The taller of a text line and the mark, the mark rounded up: a 17 px line with a 14.2 px
    // mark gives 17.
    return std::max(QFontMetrics(rowFont()).height(), static_cast<int>(std::ceil(markSide())));
}

QRectF SmartScanSteps::markRect(int index) const {
    // Rows are stacked with rowSpacing between them: with rows 17 high, row 2 starts at 2 × (17 +
    // 8) = 50.
    const int top = index * (rowHeight() + rowSpacing);
    const qreal side = markSide();
    // The mark sits at the left edge, centred vertically in its row.
    return {0, top + (rowHeight() - side) / 2.0, side, side};
}

QSize SmartScanSteps::sizeHint() const {
    const QFontMetrics metrics(rowFont());
    int widest = 0;
    for (const auto& [module, finished] : rows_) {
        widest = std::max(widest, metrics.horizontalAdvance(title(module)));
    }
    const int count = static_cast<int>(rows_.size());
    // Count rows have count − 1 gaps, and no rows give height 0: four rows of 17 give 68 + 24 =
    // 92.
    const int height = count == 0 ? 0 : count * rowHeight() + (count - 1) * rowSpacing;
    // Mark width rounded up, the gap after it, the widest title, and 2 px to spare.
    return {static_cast<int>(std::ceil(markSide())) + markSpacing + widest + 2, height};
}

void SmartScanSteps::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::isDark();
    painter.setFont(rowFont());
    const QColor text = TextView::inheritedColor(this);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const auto& [module, finished] = rows_[static_cast<std::size_t>(i)];
        const QRectF mark = markRect(i);
        // A finished step gets the filled tick in the keep colour, an unfinished one the dotted
        // circle in ink3, both resolved for the current appearance.
        Symbols::paint(painter, mark,
                       finished ? QStringLiteral("checkmark.circle.fill")
                                : QStringLiteral("circle.dotted"),
                       (finished ? palette::keep : palette::ink3).resolve(dark));
        // The label runs from after the mark to the right edge, on the same band as the row, with
        // the text centred vertically.
        const QRectF label(mark.right() + markSpacing, i * (rowHeight() + rowSpacing),
                           width() - mark.right() - markSpacing, rowHeight());
        painter.setPen(text);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, title(module));
    }
}

} // namespace brimvale
