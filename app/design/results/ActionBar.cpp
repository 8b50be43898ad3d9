#include "design/results/ActionBar.h"

#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QHBoxLayout>
#include <QPainter>

namespace brimvale {
namespace {

constexpr int padding = 12;

} // namespace

ActionBar::ActionBar(QWidget* leading, QWidget* actions, QWidget* parent)
    : QWidget(parent), leading_(leading), actions_(actions) {
    auto* row = new QHBoxLayout(this);
    // The bar's vertical padding lies inside both parts rather than around them, so a glowing
    // button keeps room for its glow inside its part instead of being cut at the part's edge.
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    leading_->setContentsMargins(0, padding, 0, padding);
    actions_->setContentsMargins(0, padding, 0, padding);
    // Defaults for the summary's texts, which they may override.
    leading_->setFont(Fonts::system(12.5));
    TextView::setInheritedColor(leading_, palette::ink2);
    row->addWidget(leading_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(actions_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ActionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::ultraThinMaterial());
    painter.fillRect(QRectF(0, 0, width(), 1), palette::divider.resolve());
}

} // namespace brimvale
