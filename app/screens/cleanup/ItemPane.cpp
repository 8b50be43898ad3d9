/*
 * Shows the items of the rule the model focuses, or a prompt to choose a category when none is
 * focused. The widgets are built once; refresh() runs again on each change of results or focus. It
 * finds the result for the focused rule and fills the title, explanation, safety badge, unreadable
 * banner and item table. When that rule's folder could not be read, the banner row takes the
 * table's place.
 */
#include "cleanup/ItemPane.h"

#include "cleanup/JunkItemTable.h"
#include "design/results/EmptyResult.h"
#include "design/results/SafetyBadge.h"
#include "design/results/UnreadableBanner.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/modules/CleanupModel.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

ItemPane::ItemPane(CleanupModel& cleanup, QWidget* parent)
    : QWidget(parent), cleanup_(cleanup), pages_(new QStackedLayout(this)),
      choose_(new EmptyResult(tr("Choose a category"),
                              tr("Select a category on the left to see its items."))),
      rule_(new QWidget), title_(new TextView), badgeHolder_(new QWidget),
      explanation_(new TextView), table_(new JunkItemTable(cleanup, nullptr)),
      banner_(new UnreadableBanner), bannerRow_(new QWidget) {
    // The results page keeps at least this width for the pane when it sizes the rule list beside
    // it.
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(rule_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(space::paneMargin, space::paneMargin, space::paneMargin,
                                     space::paneMargin);
    headerColumn->setSpacing(space::labelGap);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(space::itemGap);
    title_->setTextFont(Fonts::system(type::paneTitle, QFont::DemiBold));
    titleRow->addWidget(title_, 0, Qt::AlignVCenter);
    auto* badgeLayout = new QHBoxLayout(badgeHolder_);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(badgeHolder_, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    headerColumn->addLayout(titleRow);
    explanation_->setTextFont(Fonts::system(type::callout));
    explanation_->setColor(palette::ink2);
    explanation_->setWordWrap(true);
    headerColumn->addWidget(explanation_);
    column->addWidget(header);

    auto* bannerLayout = new QVBoxLayout(bannerRow_);
    bannerLayout->setContentsMargins(space::paneMargin, 0, space::paneMargin, 0);
    bannerLayout->addWidget(banner_);
    bannerLayout->addStretch(1);
    // The banner row and the table both take the spare height, but refresh() shows only one of
    // them. The banner's trailing stretch keeps it at the top.
    column->addWidget(bannerRow_, 1);
    column->addWidget(table_, 1);

    pages_->addWidget(choose_);
    pages_->addWidget(rule_);
    refresh();
    connect(&cleanup_, &CleanupModel::resultsChanged, this, &ItemPane::refresh);
    connect(&cleanup_, &CleanupModel::focusedRuleChanged, this, &ItemPane::refresh);
}

bool ItemPane::showsRule() const {
    return pages_->currentWidget() == rule_;
}

void ItemPane::refresh() {
    const ferrow::JunkRuleResult* shown = nullptr;
    // The first result whose rule matches is shown. A focused rule that the new results no longer
    // hold falls back to the prompt.
    if (const auto& focused = cleanup_.focusedRule()) {
        for (const auto& result : cleanup_.results()) {
            if (result.rule.id == *focused) {
                shown = &result;
                break;
            }
        }
    }
    if (shown == nullptr) {
        pages_->setCurrentWidget(choose_);
        // The table lets go of the previous rule's items so it holds nothing stale while hidden.
        table_->setItems(nullptr);
        return;
    }
    title_->setText(QString::fromStdString(shown->rule.title));
    explanation_->setText(QString::fromStdString(shown->rule.explanation));
    // The badge is reused while the safety level stays the same and rebuilt only when it changes.
    // Deleting a null badge the first time does nothing.
    if (badge_ == nullptr || badge_->safety() != shown->rule.safety) {
        delete badge_;
        badge_ = new SafetyBadge(shown->rule.safety);
        badgeHolder_->layout()->addWidget(badge_);
    }
    // A folder of the user's own is shut by its permissions, which the user may open again.
    banner_->setText(
        shown->deniedByOwnPermissions
            ? tr("Brimvale can't read this category's folder, so what it holds is not listed. The "
                 "folder is yours, but its permissions don't let Brimvale read it: give yourself "
                 "read access in the file manager (Properties, Permissions) or with chmod u+rwx.")
            : tr("Brimvale can't read this category's folder, so what it holds is not listed. "
                 "Only the folder's owner can open it."));
    // An unreadable folder shows the banner alone; the table gets no items then, rather than an
    // empty list.
    bannerRow_->setVisible(shown->accessDenied);
    table_->setVisible(!shown->accessDenied);
    table_->setItems(shown->accessDenied ? nullptr : cleanup_.itemsOf(shown->rule.id));
    pages_->setCurrentWidget(rule_);
}

} // namespace brimvale
