#include "screens/applications/OrphansPane.h"

#include "design/results/ActionBar.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/ApplicationsRemovals.h"
#include "screens/applications/OrphanTable.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

OrphansPane::OrphansPane(ApplicationsRemovals& removals, QWidget* parent)
    : QWidget(parent), removals_(removals), pages_(new QStackedLayout),
      table_(new OrphanTable(removals)),
      empty_(
          new EmptyResult(tr("No leftovers"),
                          tr("No app data, settings, cache or state of removed apps was found."))),
      checkAll_(new CheckAllPair), review_(new SecondaryButton(tr("Select Review Items"))),
      trash_(new PrimaryButton(tr("Move to Trash"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tablePage = new QWidget;
    auto* tableColumn = new QVBoxLayout(tablePage);
    tableColumn->setContentsMargins(space::barMargin, space::groupGap, space::barMargin,
                                    space::groupGap);
    tableColumn->addWidget(table_);
    pages_->addWidget(tablePage);
    pages_->addWidget(empty_);
    layout->addLayout(pages_, 1);

    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(space::groupGap);
    leadingRow->addWidget(checkAll_);
    auto* note = new TextView(
        tr("Files from apps that are no longer installed. Check the names before removing."));
    note->setTextFont(Fonts::system(type::subtitle));
    note->setColor(palette::ink2);
    // Wrapped: the bar beside the buttons is narrow in a small window.
    note->setWordWrap(true);
    leadingRow->addWidget(note, 1);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    actionRow->addWidget(review_);
    actionRow->addWidget(trash_);
    layout->addWidget(new ActionBar(leading, actions));

    connect(checkAll_, &CheckAllPair::checkAllRequested, this, [this] {
        removals_.setOrphanSelection(listed_.withCheckable(removals_.orphanSelection()));
    });
    connect(checkAll_, &CheckAllPair::uncheckAllRequested, this, [this] {
        removals_.setOrphanSelection(listed_.withoutClearing(removals_.orphanSelection()));
    });
    connect(review_, &QAbstractButton::clicked, this, [this] {
        std::set<std::string> review;
        for (const auto& group : removals_.orphanGroups()) {
            if (group.safety() == ferrow::Safety::review) {
                review.insert(group.id);
            }
        }
        removals_.setOrphanSelection(std::move(review));
    });
    connect(trash_, &QAbstractButton::clicked, this, [this] { removals_.trashOrphans(); });
    // The table follows the list itself; the pane counts what Check All works over.
    connect(&removals_, &ApplicationsRemovals::orphansChanged, this, &OrphansPane::listChanged);
    connect(&removals_, &ApplicationsRemovals::orphanSelectionChanged, this,
            &OrphansPane::syncChecks);
    connect(&removals_, &ApplicationsRemovals::isTrashingOrphansChanged, this,
            &OrphansPane::syncChecks);
    listChanged();
}

void OrphansPane::listChanged() {
    pages_->setCurrentIndex(removals_.orphans().empty() ? 1 : 0);
    // Held with the listing: Check All views the identifiers in it.
    const auto groups = std::make_shared<const std::vector<ApplicationsRemovals::OrphanGroup>>(
        removals_.orphanGroups());
    listed_.clear();
    listed_.hold(groups);
    for (const auto& group : *groups) {
        listed_.add(group.id, {.size = group.size()});
    }
    syncChecks();
}

void OrphansPane::syncChecks() {
    const auto& selection = removals_.orphanSelection();
    checkAll_->setCounts(listed_.totals(selection).counts);
    trash_->setEnabled(!selection.empty() && !removals_.isTrashingOrphans());
}

} // namespace brimvale
