/*
 * Lays out the results page shared by the My Clutter tabs and keeps its unreadable-folders banner
 * in step with the tab's model part. The constructor stacks the toolbar, the banner row, the body
 * and the action bar from top to bottom. The body is a QStackedLayout holding the empty result and
 * the content, and the subclass switches between them with setShowsEmpty.
 */
#include "clutter/TabResults.h"

#include "clutter/ClutterActionBar.h"
#include "design/results/EmptyResult.h"
#include "design/results/UnreadableBanner.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "screens/common/ReadabilityTexts.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

TabResults::TabResults(AppModel& app, ClutterModel::Tab tab, ClutterRemovals& removals,
                       std::function<void()> scanAgain, QWidget* leading, EmptyResult* empty,
                       QWidget* content, QWidget* parent)
    : QWidget(parent), app_(app), part_(app.clutter().part(tab)), summary_(new TextView),
      scanAgain_(new SecondaryButton(tr("Scan Again"))), empty_(empty), content_(content),
      banner_(new UnreadableBanner) {
    // The root has no margins or spacing. The toolbar and banner rows set their own side margins
    // from pageMargin, while the body and action bar run to the edges.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(space::pageMargin, 0, space::pageMargin, space::rowGap);
    toolbar->setSpacing(space::groupGap);
    if (leading != nullptr) {
        toolbar->addWidget(leading, 0, Qt::AlignVCenter);
    }
    summary_->setTextFont(Fonts::system(type::callout));
    summary_->setColor(palette::ink2);
    toolbar->addWidget(summary_, 0, Qt::AlignVCenter);
    toolbar->addStretch(1);
    toolbar->addWidget(scanAgain_, 0, Qt::AlignVCenter);
    // The callback is moved into the lambda, so the connection holds the only copy and the lambda
    // needs nothing of this.
    connect(scanAgain_, &QAbstractButton::clicked, this,
            [again = std::move(scanAgain)] { again(); });
    root->addLayout(toolbar);

    auto* bannerRow = new QHBoxLayout;
    bannerRow->setContentsMargins(space::pageMargin, 0, space::pageMargin, space::rowGap);
    bannerRow->addWidget(banner_);
    root->addLayout(bannerRow);
    connect(&part_, &ClutterTabPart::unreadableChanged, this, &TabResults::refreshUnreadable);
    // Run once now because the part may already list unreadable folders when this page is made;
    // later changes arrive through the signal.
    refreshUnreadable();

    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    // The empty result is added first, so it is the body's current page until setShowsEmpty
    // chooses.
    body_->addWidget(empty_);
    body_->addWidget(content_);
    root->addWidget(body, 1);

    actionBar_ = new ClutterActionBar(app_, tab, removals);
    root->addWidget(actionBar_);
}

void TabResults::refreshUnreadable() {
    const std::vector<ferrow::UnreadableFolder>& folders = part_.unreadable();
    // With no unreadable folders the banner is hidden and its old text is left in place.
    banner_->setVisible(!folders.empty());
    if (folders.empty()) {
        return;
    }
    const QString named = readabilitytexts::naming(folders);
    // The count picks the plural form of the sentence, so one folder and three folders read
    // differently.
    const QString text =
        tr("%1. What it holds is left out.", nullptr, static_cast<int>(folders.size())).arg(named);
    const QString reasons = readabilitytexts::details(folders);
    banner_->setText(text);
    banner_->setToolTip(reasons);
    // Screen readers get the text and the reasons as one line: each newline in the reasons becomes
    // "; ", so "a\nb" is read as "a; b".
    banner_->setAccessibleName(text + QLatin1Char(' ') +
                               QString(reasons).replace(QLatin1Char('\n'), QStringLiteral("; ")));
}

bool TabResults::showsEmpty() const {
    return body_->currentWidget() == empty_;
}

void TabResults::setShowsEmpty(bool empty) {
    // The cast gives both arms of the conditional the same type, QWidget*.
    body_->setCurrentWidget(empty ? static_cast<QWidget*>(empty_) : content_);
}

} // namespace brimvale
