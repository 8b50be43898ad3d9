#pragma once

#include "screens/common/ListedItems.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace brimvale {

class ApplicationsRemovals;
class CheckAllPair;
class PrimaryButton;
class SecondaryButton;

// The "Leftovers" tab: the files of removed applications, one checkable row per bundle
// identifier, with Check All, Select Review Items and Move to Trash. Move to Trash stays
// disabled while its removal runs, until the outcome has been reported.
class OrphansPane : public QWidget {
    Q_OBJECT
public:
    explicit OrphansPane(ApplicationsRemovals& removals, QWidget* parent = nullptr);

    CheckAllPair* checkAllButtons() const { return checkAll_; }
    SecondaryButton* reviewButton() const { return review_; }
    PrimaryButton* trashButton() const { return trash_; }
    // The check box of a group, or null when it is not listed.
    QCheckBox* checkBox(const std::string& id) const;

private:
    void rebuildList();
    void syncChecks();

    ApplicationsRemovals& removals_;
    QVBoxLayout* listHolder_;
    QWidget* list_ = nullptr;
    // The check box of each group listed, by bundle identifier.
    std::vector<std::pair<QCheckBox*, std::string>> checks_;
    // The groups listed, for Check All and Uncheck All.
    ListedItems listed_;
    CheckAllPair* checkAll_ = nullptr;
    QWidget* checkAllHolder_;
    SecondaryButton* review_;
    PrimaryButton* trash_;
};

} // namespace brimvale
