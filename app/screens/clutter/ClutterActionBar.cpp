#include "clutter/ClutterActionBar.h"

#include "clutter/ClutterRemovals.h"
#include "common/ConfirmationTexts.h"
#include "design/results/CheckAllPair.h"
#include "design/surfaces/PrimaryButton.h"
#include "models/AppModel.h"

#include <QMessageBox>

namespace brimvale {
namespace {

using Tab = ClutterModel::Tab;

} // namespace

ClutterActionBar::ClutterActionBar(AppModel& app, Tab tab, ClutterRemovals& removals,
                                   QWidget* parent)
    : SelectionBar(tab == Tab::icloud ? QString() : tr("Move to Trash"), parent), app_(app),
      tab_(tab), removals_(removals) {
    connect(removeButton(), &QAbstractButton::clicked, this, &ClutterActionBar::remove);
    // The buttons only change the tab's own paths; every other check stays.
    connect(checkAll(), &CheckAllPair::checkAllRequested, this, [this] {
        app_.clutter().setSelected(listed_.withCheckable(app_.clutter().selected()));
    });
    connect(checkAll(), &CheckAllPair::uncheckAllRequested, this, [this] {
        app_.clutter().setSelected(listed_.withoutClearing(app_.clutter().selected()));
    });

    ClutterModel& clutter = app_.clutter();
    // The list Check All and Uncheck All work on follows the tab's own files (and, for large
    // files, the filter); the other tabs' lists are not viewed here.
    connect(&clutter.part(tab_), &ClutterTabPart::listChanged, this, [this] {
        relist();
        refreshSelection();
    });
    if (tab_ == Tab::large) {
        connect(&clutter.largeFiles(), &ClutterLargeFiles::kindFilterChanged, this, [this] {
            refilter();
            refreshSelection();
        });
    }
    connect(&clutter, &ClutterModel::selectedChanged, this, &ClutterActionBar::refreshSelection);
    connect(&removals_, &ClutterRemovals::pendingChanged, this, &ClutterActionBar::refreshButton);
    relist();
    refreshSelection();
}

void ClutterActionBar::remove() {
    // Whichever tab moves them, the last copies of a duplicate set go only once confirmed. The
    // move runs from the removals, which outlive this bar and keep one move at a time.
    QPointer<ClutterRemovals> removals(&removals_);
    const Tab tab = tab_;
    confirmation_ = confirmationtexts::askLastCopies(this, app_.clutter().lastCopiesTaken(tab_),
                                                     [removals, tab](LastCopies answer) {
                                                         if (removals) {
                                                             removals->remove(tab, answer);
                                                         }
                                                     });
}

void ClutterActionBar::relist() {
    const ClutterModel& clutter = app_.clutter();
    // The paths are viewed in the model's lists: the model replaces a list only just before
    // telling of it, and this bar lists again as soon as it is told.
    listed_.clear();
    switch (tab_) {
    case Tab::large: {
        // Every kind counts; the filter decides what the buttons change.
        const auto& kind = clutter.largeFiles().kindFilter();
        for (const auto& file : clutter.largeFiles().files()) {
            const bool shown = !kind || file.kind() == *kind;
            listed_.add(file.url, {.size = file.size, .checkable = shown, .clearing = shown});
        }
        break;
    }
    case Tab::duplicates:
        for (const auto& set : clutter.duplicates().sets()) {
            const std::string& keeper = set.keeper().url;
            for (const auto& file : set.files) {
                listed_.add(file.url, {.size = file.size, .checkable = file.url != keeper});
            }
        }
        break;
    case Tab::icloud:
        for (const auto& file : clutter.cloudFiles().files()) {
            listed_.add(file.url, {.size = file.size});
        }
        break;
    }
}

void ClutterActionBar::refilter() {
    const ClutterLargeFiles& large = app_.clutter().largeFiles();
    const auto& files = large.files();
    if (listed_.count() != static_cast<int>(files.size())) {
        relist();
        return;
    }
    // The same files: only what the buttons may change follows the filter.
    const auto& kind = large.kindFilter();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool shown = !kind || files[i].kind() == *kind;
        listed_.setActions(static_cast<int>(i), shown, shown);
    }
}

void ClutterActionBar::refreshSelection() {
    const ListedItems::Totals totals = listed_.totals(app_.clutter().selected());
    selectedCount_ = totals.count;
    showSelection(totals.count, totals.size, totals.counts);
    if (tab_ == Tab::icloud) {
        removeButton()->setText(tr("Remove %1 Downloads").arg(totals.count));
        removeButton()->updateGeometry();
    }
    refreshButton();
}

void ClutterActionBar::refreshButton() {
    const bool removing = removals_.pending();
    setActionState(removing, selectedCount_ > 0 && !removing);
}

QMessageBox* ClutterActionBar::confirmation() const {
    return confirmation_;
}

} // namespace brimvale
