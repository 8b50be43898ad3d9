/*
 * Makes a row of segments of which one is picked, in one of two looks: tabs joined on a sunken
 * track of fixed height, or capsules in a rounded strip. Each Segment is a checkable button that
 * reads as a page tab on the accessibility bus. Its own press changes nothing; the control's
 * clicked handler calls setCurrent, which lights the picked segment and unlights the rest, then
 * emits picked. Capsules also join an exclusive QButtonGroup, while tabs stretch evenly across the
 * track.
 */
#include "design/chrome/SegmentedControl.h"

#include "design/access/CheckAccessibility.h"
#include "design/focus/FocusRing.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// The tabs look: segments joined on a track of fixed height.
constexpr int trackHeight = 28;
// Gap between the track's edge and the segments; a tab's height is the track minus twice this, 28
// − 4 = 24.
constexpr int inset = 2;
// Room on each side of a tab's label.
constexpr int padding = 14;

QFont tabFont() {
    return Fonts::system(type::subtitle, QFont::Medium);
}

} // namespace

// A segment reads as a page tab named by its label as shown. The press lights no segment itself:
// the control sets them all from the one picked.
class SegmentedControl::Segment : public QAbstractButton, public CheckControl {
public:
    Segment(const QString& text, Look look, QWidget* parent)
        : QAbstractButton(parent), look_(look) {
        setText(text);
        setCheckable(true);
        if (look_ == Look::capsules) {
            setFont(Fonts::system(type::callout, QFont::Medium));
            // Capsules widen to share the strip and keep their hinted height.
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFocusPolicy(Qt::StrongFocus);
        }
    }
    QSize sizeHint() const override {
        if (look_ == Look::capsules) {
            const QFontMetrics metrics(font());
            // The label plus 24 across and 10 down: a label 60 wide and 16 high gives a hint of 84
            // by 26.
            return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 10};
        }
        // A tab's width is its label in the tab font plus 14 on each side; its height fills the
        // track inside the inset.
        return {QFontMetrics(tabFont()).horizontalAdvance(text()) + 2 * padding,
                trackHeight - 2 * inset};
    }
    // A segment is either picked or not, never partly.
    std::optional<bool> shownState() const override { return isChecked(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }

protected:
    // Left empty so a click never flips the segment itself. clicked still fires, and the control's
    // handler sets the checked state.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (look_ == Look::capsules) {
            paintCapsule(painter);
        } else {
            paintTab(painter);
        }
    }

private:
    void paintTab(QPainter& painter) {
        const QRectF box = QRectF(rect());
        if (isChecked()) {
            QPainterPath shape;
            shape.addRoundedRect(box, metrics::radius::tab, metrics::radius::tab);
            painter.fillPath(shape, palette::regularMaterial());
            painter.setPen(QPen(palette::primaryTextAt(0.08), 1));
            painter.drawPath(shape);
        }
        painter.setFont(tabFont());
        painter.setPen(isChecked() ? palette::primaryText.resolve() : palette::ink2.resolve());
        painter.drawText(box, Qt::AlignCenter, text());
        // The focus ring follows the tab's rounded corners.
        focusRing::paint(painter, *this, box,
                         {shapes::Outline::Kind::rounded, metrics::radius::tab});
    }
    void paintCapsule(QPainter& painter) {
        // Inset by one pixel so the capsule and its stroke stay inside the widget.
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

    Look look_;
};

SegmentedControl::SegmentedControl(const QStringList& labels, QWidget* parent)
    : SegmentedControl(labels, Look::tabs, parent) {}

SegmentedControl::SegmentedControl(const QStringList& labels, Look look, QWidget* parent)
    : QWidget(parent), look_(look) {
    auto* layout = new QHBoxLayout(this);
    // Capsules sit in an exclusive group, which is what lets the arrow keys pick as they move.
    QButtonGroup* group = nullptr;
    if (look_ == Look::capsules) {
        layout->setContentsMargins(space::lineGap, space::lineGap, space::lineGap, space::lineGap);
        layout->setSpacing(space::lineGap);
        group = new QButtonGroup(this);
        group->setExclusive(true);
    } else {
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->setSpacing(0);
    }
    for (int index = 0; index < labels.size(); ++index) {
        auto* segment = new Segment(labels.at(index), look_, this);
        if (group != nullptr) {
            group->addButton(segment, index);
        }
        // The first segment starts lit; with no labels, no segment is.
        segment->setChecked(index == 0);
        // Each handler captures its own index. picked is emitted after the segments are updated,
        // and also when the segment that is already current is clicked.
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            setCurrent(index);
            emit picked(index);
        });
        // Tabs get equal stretch so they share the track; capsules rely on their Expanding policy.
        layout->addWidget(segment, look_ == Look::tabs ? 1 : 0);
        segments_.push_back(segment);
    }
    if (look_ == Look::tabs) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only tabs are fixed to the track height; capsules keep the height their layout gives.
        setFixedHeight(trackHeight);
    }
}

void SegmentedControl::setCurrent(int index) {
    // An index out of range is ignored, and the current pick stays as it was.
    if (index < 0 || index >= count()) {
        return;
    }
    current_ = index;
    // Lit first, so that an exclusive group lets the one lit before go.
    segments_[static_cast<std::size_t>(index)]->setChecked(true);
    // For tabs, which have no group, this loop alone unlights the other segments.
    for (int each = 0; each < count(); ++each) {
        segments_[static_cast<std::size_t>(each)]->setChecked(each == index);
    }
}

void SegmentedControl::setLabel(int index, const QString& label) {
    QAbstractButton* segment = segments_.at(static_cast<std::size_t>(index));
    // A new label changes the segment's size hint, so both the segment's geometry and the
    // control's are marked stale.
    segment->setText(label);
    segment->updateGeometry();
    segment->update();
    updateGeometry();
}

QString SegmentedControl::label(int index) const {
    return segments_.at(static_cast<std::size_t>(index))->text();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look_ == Look::capsules) {
        // Capsules get a faint capsule behind the whole strip; each segment paints its own pick.
        painter.fillPath(shapes::capsule(rect()), palette::primaryTextAt(0.06));
        return;
    }
    QPainterPath track;
    // Tabs sit on a track with corners rounded by 8, filled in the sunken colour.
    track.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(track, palette::sunk.resolve());
}

} // namespace brimvale
