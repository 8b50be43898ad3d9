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
    // A summary text that wraps takes the height of its lines at the width it gets, not the one
    // line it hints before it has a width; the bar grows to hold it.
    QList<TextView*> texts = leading_->findChildren<TextView*>();
    if (auto* text = qobject_cast<TextView*>(leading_)) {
        texts.append(text);
    }
    for (TextView* text : texts) {
        if (text->hasHeightForWidth()) {
            QSizePolicy policy = text->sizePolicy();
            policy.setVerticalPolicy(QSizePolicy::Minimum);
            text->setSizePolicy(policy);
        }
    }
    add(leading_);
    row->addStretch(1);
    add(actions_);
    // As tall as its parts need at the width it is given: a summary that wraps in a narrow window
    // makes the bar taller rather than being cut.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ActionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::ultraThinMaterial());
    painter.fillRect(QRectF(0, 0, width(), 1), palette::divider.resolve());
}

} // namespace brimvale
