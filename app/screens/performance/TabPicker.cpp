/*
 * A row of checkable segments sits in one exclusive button group over a rounded track that the
 * picker paints itself. Each segment's id is its label's index. A user's click emits chosen with
 * that id, while setCurrent goes through setChecked, which emits no click.
 */
#include "screens/performance/TabPicker.h"

#include "design/style/Fonts.h"
#include "design/style/Palette.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

class TabPickerButton : public QAbstractButton {
public:
    TabPickerButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCheckable(true);
        setFont(Fonts::system(12.5, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
    }
    // The size is the text width plus 28 px of padding, at a fixed 24 px height.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 28, 24}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the checked segment gets the raised, outlined fill; the others show just their text
        // on the picker's track.
        if (isChecked()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.fillPath(shape, palette::regularMaterial());
            painter.setPen(QPen(palette::primaryTextAt(0.08), 1));
            painter.drawPath(shape);
        }
        painter.setPen(palette::primaryText.resolve());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

TabPicker::TabPicker(const QStringList& labels, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The 2 px margins leave the track showing around the raised segment.
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int index = 0; index < labels.size(); ++index) {
        auto* button = new TabPickerButton(labels[index], this);
        group_.addButton(button, index);
        row->addWidget(button);
    }
    row->addStretch(0);
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idClicked, this, &TabPicker::chosen);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TabPicker::setCurrent(int index) {
    // An index with no segment changes nothing.
    if (auto* button = group_.button(index)) {
        button->setChecked(true);
    }
}

void TabPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(track, palette::primaryTextAt(0.06));
}

} // namespace brimvale
