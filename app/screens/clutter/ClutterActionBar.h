#pragma once

#include "models/modules/ClutterModel.h"

#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

class QHBoxLayout;

namespace brimvale {

class ActionBar;
class AppModel;
class BusySpinner;
class CheckAllButtons;
class ClutterRemovals;
class PrimaryButton;
class TextView;

// The foot of a My Clutter tab: Check All and Uncheck All over the tab's files, how many of them
// are checked and their size, and the tab's removal ("Move to Trash", or "Remove N Downloads" on
// iCloud Downloads), off while nothing of the tab is checked or a removal is not yet reported.
class ClutterActionBar : public QWidget {
    Q_OBJECT
public:
    ClutterActionBar(AppModel& app, ClutterModel::Tab tab, ClutterRemovals& removals,
                     QWidget* parent = nullptr);

    ClutterModel::Tab tab() const { return tab_; }
    CheckAllButtons* checkAll() const { return checkAll_; }
    TextView* selectionText() const { return selectionText_; }
    PrimaryButton* removeButton() const { return removeButton_; }
    BusySpinner* spinner() const { return spinner_; }

private:
    void remakeCheckAll();
    void refreshSelection();
    void refreshButton();

    AppModel& app_;
    ClutterModel::Tab tab_;
    ClutterRemovals& removals_;
    QHBoxLayout* leadingRow_;
    CheckAllButtons* checkAll_ = nullptr;
    TextView* selectionText_;
    BusySpinner* spinner_;
    PrimaryButton* removeButton_;
    int selectedCount_ = 0;
    // Every path of the tab (what Uncheck All clears, a superset of what Check All adds), once as
    // the model keeps it and once as the buttons take it, so a change of checks converts nothing.
    std::vector<std::string> tabIds_;
    QStringList tabTexts_;
};

} // namespace brimvale
