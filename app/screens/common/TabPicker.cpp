/*
 * Draws a segmented picker. Each label becomes a checkable Segment in an evenly stretched row on a
 * rounded, sunk track. A segment never checks itself. Its click calls setCurrent, which records
 * the index and lights only that segment, and then emits picked. Calling setCurrent from code does
 * the same without the signal. Assistive tools read each segment as a page tab whose shown state
 * is its check.
 */
#include "screens/common/TabPicker.h"

#include "design/access/CheckAccessibility.h"
#include "design/focus/FocusRing.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

namespace type = metrics::type;

namespace {

// The track's fixed height. Each segment's hinted height is this minus the inset at top and
// bottom: 28 − 2×2 = 24.
constexpr int trackHeight = 28;
constexpr int inset = 2;
// Room on each side of a segment's label, so a label 60 pixels wide hints a width of 88.
constexpr int padding = 14;

QFont segmentFont() {
    return Fonts::system(type::subtitle, QFont::Medium);
}

} // namespace

// A segment reads as a page tab named by its label as shown; however it is pressed (mouse, Space,
// the bus's press), the picker alone decides which segment is lit.
class TabPicker::Segment : public QAbstractButton, public CheckControl {
public:
    Segment(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override {
        return {QFontMetrics(segmentFont()).horizontalAdvance(text()) + 2 * padding,
                trackHeight - 2 * inset};
    }
    std::optional<bool> shownState() const override { return isChecked(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }

protected:
    // The press lights no segment itself: the picker sets them all from the one picked.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        // Only the lit segment is raised, as a rounded fill with a faint outline; the others show
        // just their text on the track.
        if (isChecked()) {
            QPainterPath shape;
            shape.addRoundedRect(box, metrics::radius::tab, metrics::radius::tab);
            painter.fillPath(shape, palette::regularMaterial());
            painter.setPen(QPen(palette::primaryTextAt(0.08), 1));
            painter.drawPath(shape);
        }
        painter.setFont(segmentFont());
        painter.setPen(isChecked() ? palette::primaryText.resolve() : palette::ink2.resolve());
        painter.drawText(box, Qt::AlignCenter, text());
        focusRing::paint(painter, *this, box,
                         {shapes::Outline::Kind::rounded, metrics::radius::tab});
    }
};

TabPicker::TabPicker(const QStringList& labels, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    for (int index = 0; index < labels.size(); ++index) {
        auto* segment = new Segment(labels.at(index), this);
        // The first segment starts lit, matching current_'s initial 0. An empty label list leaves
        // no segment at all.
        segment->setChecked(index == 0);
        // Any press that QAbstractButton turns into clicked ends here. setCurrent runs before
        // picked, so receivers already see the new current().
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            setCurrent(index);
            emit picked(index);
        });
        // Stretch 1 on every segment shares the spare width evenly among them.
        layout->addWidget(segment, 1);
        segments_.push_back(segment);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(trackHeight);
}

void TabPicker::setCurrent(int index) {
    current_ = index;
    // An index outside 0 to count()-1 lights no segment, but it is still stored as current.
    for (int each = 0; each < count(); ++each) {
        segments_[each]->setChecked(each == index);
    }
}

void TabPicker::setLabel(int index, const QString& label) {
    segments_.at(index)->setText(label);
    // A new label changes the segment's size hint, so the layout is asked to recompute its
    // geometry.
    segments_.at(index)->updateGeometry();
    segments_.at(index)->update();
}

QString TabPicker::label(int index) const {
    return segments_.at(index)->text();
}

void TabPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(track, palette::sunk.resolve());
}

} // namespace brimvale
