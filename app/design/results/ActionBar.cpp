#include "design/results/ActionBar.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {
namespace {

constexpr int padding = metrics::space::barPadding;

} // namespace

ActionBar::ActionBar(QWidget* leading, QWidget* actions, QWidget* parent)
    : QWidget(parent), leading_(leading), actions_(actions) {
    auto* row = new QHBoxLayout(this);
    // The bar's vertical padding lies inside a part that has a layout, so a glowing button in it
    // keeps room for its glow inside the part instead of being cut at the part's edge; a single
    // widget is padded from outside.
    row->setContentsMargins(metrics::space::barMargin, 0, metrics::space::barMargin, 0);
    row->setSpacing(metrics::space::groupGap);
    // Defaults for the summary's texts, which they may override.
    leading_->setFont(Fonts::system(metrics::type::subtitle));
    TextView::setInheritedColor(leading_, palette::ink2);
    const auto add = [row](QWidget* part) {
        if (part->layout() != nullptr) {
            part->setContentsMargins(0, padding, 0, padding);
            row->addWidget(part);
            return;
        }
        auto* padded = new QVBoxLayout;
        padded->setContentsMargins(0, padding, 0, padding);
        padded->addWidget(part, 0, Qt::AlignVCenter);
        row->addLayout(padded);
    };
    add(leading_);
    row->addStretch(1);
    add(actions_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ActionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::ultraThinMaterial());
    painter.fillRect(QRectF(0, 0, width(), 1), palette::divider.resolve());
}

} // namespace brimvale
