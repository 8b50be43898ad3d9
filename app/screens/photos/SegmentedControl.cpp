/*
 * Builds a row of checkable segments from a list of labels, all in one exclusive QButtonGroup
 * whose ids are the segments' indices. The group's checked id is therefore the current index, and
 * its idClicked signal is forwarded as chosen. The control paints only the faint track behind the
 * row; each segment paints itself, raised when checked. The first segment starts checked.
 */
#include "screens/photos/SegmentedControl.h"

#include "design/access/CheckAccessibility.h"
#include "design/focus/FocusRing.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// A segment reads as a page tab named by its label as shown.
class Segment : public QAbstractButton, public CheckControl {
public:
    explicit Segment(const QString& text, QWidget* parent = nullptr) : QAbstractButton(parent) {
        setText(text);
        setCheckable(true);
        setFont(Fonts::system(type::callout, QFont::Medium));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Text width plus 24 and font height plus 10: a label 60 pixels wide in a 16-pixel font asks
    // for 84 by 26.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 10};
    }
    std::optional<bool> shownState() const override { return isChecked(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by one pixel so the one-pixel stroke and the focus ring drawn on the same area
        // stay inside the widget and are not clipped.
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isChecked()) {
            painter.fillPath(shapes::capsule(area), palette::regularMaterial());
            shapes::strokeInside(painter, area, {}, palette::primaryTextAt(0.08), 1);
        }
        painter.setPen(isChecked() ? palette::primaryText.resolve() : palette::ink2.resolve());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        focusRing::paint(painter, *this, area, {});
    }
};

} // namespace

SegmentedControl::SegmentedControl(const QStringList& labels, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(space::lineGap, space::lineGap, space::lineGap, space::lineGap);
    layout->setSpacing(space::lineGap);
    for (const QString& label : labels) {
        auto* segment = new Segment(label, this);
        // The id is read before the segment is appended, so it equals the segment's position in
        // segments_: 0, 1, 2 and so on.
        group_->addButton(segment, static_cast<int>(segments_.size()));
        segments_.push_back(segment);
        layout->addWidget(segment);
    }
    group_->setExclusive(true);
    if (!segments_.empty()) {
        segments_.front()->setChecked(true);
    }
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::chosen);
}

// Returns -1 when no segment is checked, as with a control built from an empty label list.
int SegmentedControl::current() const {
    return group_->checkedId();
}

// An index out of range is ignored; checking one segment unchecks the others through the exclusive
// group.
void SegmentedControl::setCurrent(int index) {
    if (index >= 0 && index < count()) {
        segments_[static_cast<std::size_t>(index)]->setChecked(true);
    }
}

// at() throws for an index out of range; new text changes the segment's size hint, so the layout
// is asked to recompute.
void SegmentedControl::setLabel(int index, const QString& label) {
    segments_.at(static_cast<std::size_t>(index))->setText(label);
    updateGeometry();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapes::capsule(rect()), palette::primaryTextAt(0.06));
}

} // namespace brimvale
