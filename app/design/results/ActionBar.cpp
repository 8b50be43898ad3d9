#include "design/results/ActionBar.h"

#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brimvale {

ActionBar::ActionBar(QWidget* leading, QWidget* actions, QWidget* parent)
    : QWidget(parent), leading_(leading), actions_(actions) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    // Defaults for the summary's texts, which they may override.
    leading_->setFont(Fonts::system(12.5));
    TextView::setInheritedColor(leading_, palette::ink2);
    row->addWidget(leading_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(actions_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ActionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::ultraThinMaterial());
    painter.fillRect(QRectF(0, 0, width(), 1), palette::divider.resolve());
}

} // namespace brimvale
