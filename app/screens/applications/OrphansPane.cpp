/*
 * Builds the Leftovers pane: a scrollable list with one row per orphan group from the removals,
 * and an action bar holding Check All, a note, Select Review Items and Move to Trash. Each row has
 * a check box, the identifier, a line of file kinds, a safety badge, a size and a context menu
 * that reveals each file. The removals object holds all the state. The list is rebuilt whole on
 * orphansChanged. Selection and trashing changes only call syncChecks, which sets the boxes, the
 * Check All counts and the trash button. A check box never keeps a state of its own: a toggle
 * writes a new selection to the removals, and the box is then set back from it.
 */
#include "screens/applications/OrphansPane.h"

#include "design/results/ActionBar.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/results/SafetyBadge.h"
#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/ApplicationsRemovals.h"
#include "screens/applications/AppTexts.h"
#include "screens/common/PathTexts.h"

#include <QCheckBox>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {} // namespace

OrphansPane::OrphansPane(ApplicationsRemovals& removals, QWidget* parent)
    : QWidget(parent), removals_(removals), listHolder_(new QVBoxLayout),
      checkAllHolder_(new QWidget), review_(new SecondaryButton(tr("Select Review Items"))),
      trash_(new PrimaryButton(tr("Move to Trash"))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    listHolder_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(listHolder_, 1);

    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(space::groupGap);
    auto* holderLayout = new QHBoxLayout(checkAllHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    leadingRow->addWidget(checkAllHolder_);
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

    // This replaces the whole selection rather than adding to it, so groups checked before that
    // are not marked review become unchecked.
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
    // Only a new list of orphans rebuilds the rows; selection and trashing changes go to
    // syncChecks, which keeps the existing widgets.
    connect(&removals_, &ApplicationsRemovals::orphansChanged, this, &OrphansPane::rebuildList);
    connect(&removals_, &ApplicationsRemovals::orphanSelectionChanged, this,
            &OrphansPane::syncChecks);
    connect(&removals_, &ApplicationsRemovals::isTrashingOrphansChanged, this,
            &OrphansPane::syncChecks);
    // This call also creates checkAll_, which syncChecks dereferences, so it must come before any
    // sync.
    rebuildList();
}

void OrphansPane::rebuildList() {
    // The old list is hidden at once because deleteLater only destroys it once control returns to
    // the event loop, and it would otherwise show beside the new one until then.
    if (list_ != nullptr) {
        list_->hide();
        list_->deleteLater();
    }
    // The old check boxes go with the old list, so syncChecks and checkBox must stop reaching
    // them.
    checks_.clear();
    // Held with the list: Check All views the identifiers in it.
    const auto groups = std::make_shared<const std::vector<ApplicationsRemovals::OrphanGroup>>(
        removals_.orphanGroups());
    // With no leftovers, an EmptyResult message takes the list's place.
    if (removals_.orphans().empty()) {
        list_ =
            new EmptyResult(tr("No leftovers"),
                            tr("No app data, settings, cache or state of removed apps was found."));
    } else {
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(space::barMargin, space::groupGap, space::barMargin,
                                   space::groupGap);
        column->setSpacing(space::rowGap);
        for (const auto& group : *groups) {
            auto* row = new QWidget;
            row->setObjectName(pathtexts::shown(group.id));
            auto* box = new QHBoxLayout(row);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(space::itemGap);
            auto* check = new QCheckBox;
            check->setAccessibleName(tr("Select %1").arg(pathtexts::shown(group.id)));
            // Recorded so that syncChecks can set each box from the selection and checkBox can
            // find it by identifier.
            checks_.emplace_back(check, group.id);
            // The current selection is copied, this identifier is added or erased, and the copy is
            // written back. The box is set again in syncChecks under a signal blocker, so that set
            // does not toggle back into this handler.
            connect(check, &QCheckBox::toggled, this, [this, id = group.id](bool on) {
                auto selection = removals_.orphanSelection();
                if (on) {
                    selection.insert(id);
                } else {
                    selection.erase(id);
                }
                removals_.setOrphanSelection(std::move(selection));
            });
            box->addWidget(check);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(0);
            auto* name = new TextView(pathtexts::shown(group.id));
            name->setTextFont(Fonts::system(type::body));
            lines->addWidget(name);
            // There is one kind per file, in item order, and repeated kinds are kept.
            std::vector<QString> kinds;
            for (const auto& item : group.items) {
                kinds.push_back(QString::fromStdString(item.kind));
            }
            auto* kindLine = new TextView(apptexts::kinds(kinds));
            kindLine->setTextFont(Fonts::system(type::footnote));
            kindLine->setColor(palette::ink2);
            lines->addWidget(kindLine);
            box->addLayout(lines, 1);
            auto* badge = new SafetyBadge(group.safety());
            if (group.safety() == ferrow::Safety::careful) {
                badge->setToolTip(tr("Another app from this developer is still installed and may "
                                     "use these files."));
            }
            box->addWidget(badge);
            auto* size = new SizeText(group.size(), QFont::DemiBold);
            // A fixed width keeps the sizes in one column from row to row.
            size->setFixedWidth(80);
            box->addWidget(size);
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this,
                    [this, row, items = group.items](const QPoint& at) {
                        QMenu menu;
                        for (const auto& item : items) {
                            menu.addAction(
                                tr("Show %1 in Folder").arg(QString::fromStdString(item.kind)),
                                this, [this, path = item.url] { removals_.reveal(path); });
                        }
                        menu.exec(row->mapToGlobal(at));
                    });
            column->addWidget(row);
        }
        // The stretch keeps a short list at the top of the scroll area.
        column->addStretch(1);
        auto* scroll = clearScroll(rows);
        list_ = scroll;
    }
    listHolder_->addWidget(list_);

    // Check All works over the groups listed now.
    listed_.clear();
    // The shared vector is handed over so that the identifiers Check All works from stay alive as
    // long as listed_ holds them.
    listed_.hold(groups);
    for (const auto& group : *groups) {
        // Each listed identifier is entered with its group's size, which feeds the totals shown by
        // Check All.
        listed_.add(group.id, {.size = group.size()});
    }
    // The previous pair is destroyed together with its connections, so only the new pair drives
    // the selection.
    delete checkAll_;
    checkAll_ = new CheckAllPair;
    connect(checkAll_, &CheckAllPair::checkAllRequested, this, [this] {
        // The current selection is passed through listed_, and the result becomes the new
        // selection. The boxes then follow through orphanSelectionChanged.
        removals_.setOrphanSelection(listed_.withCheckable(removals_.orphanSelection()));
    });
    connect(checkAll_, &CheckAllPair::uncheckAllRequested, this, [this] {
        removals_.setOrphanSelection(listed_.withoutClearing(removals_.orphanSelection()));
    });
    checkAllHolder_->layout()->addWidget(checkAll_);
    // This sets the new boxes, the counts and the trash button from the current selection.
    syncChecks();
}

void OrphansPane::syncChecks() {
    const auto& selection = removals_.orphanSelection();
    for (const auto& [check, id] : checks_) {
        const QSignalBlocker blocker(check);
        check->setChecked(selection.contains(id));
    }
    checkAll_->setCounts(listed_.totals(selection).counts);
    // Move to Trash is enabled only when at least one group is selected and no trashing is
    // running.
    trash_->setEnabled(!selection.empty() && !removals_.isTrashingOrphans());
}

// This is a linear search over the listed boxes that returns the first match.
QCheckBox* OrphansPane::checkBox(const std::string& id) const {
    for (const auto& [check, listed] : checks_) {
        if (listed == id) {
            return check;
        }
    }
    return nullptr;
}

} // namespace brimvale
