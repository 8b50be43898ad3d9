#pragma once

#include "common/ListedItems.h"
#include "common/SelectionBar.h"
#include "models/modules/ClutterModel.h"

#include <QPointer>

class QMessageBox;

namespace brimvale {

class AppModel;
class ClutterRemovals;

// The foot of a My Clutter tab: Check All and Uncheck All over the tab's files, how many of them
// are checked and their size, and the tab's removal ("Move to Trash", or "Remove N Downloads" on
// iCloud Downloads), off while nothing of the tab is checked or a removal is not yet reported. A
// move that would leave no copy of some file asks first, on every tab.
class ClutterActionBar : public SelectionBar {
    Q_OBJECT
public:
    ClutterActionBar(AppModel& app, ClutterModel::Tab tab, ClutterRemovals& removals,
                     QWidget* parent = nullptr);

    ClutterModel::Tab tab() const { return tab_; }
    PrimaryButton* removeButton() const { return actionButton(); }
    // The open question before a move that leaves no copy of some file, or null.
    QMessageBox* confirmation() const;

private:
    void remove();
    void relist();
    void refilter();
    void refreshSelection();
    void refreshButton();

    AppModel& app_;
    ClutterModel::Tab tab_;
    ClutterRemovals& removals_;
    int selectedCount_ = 0;
    // Every file of the tab, whatever the filter shows; Check All and Uncheck All work on those
    // shown (on Duplicates, Check All leaves out the kept copies).
    ListedItems listed_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace brimvale
