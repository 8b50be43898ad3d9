#pragma once

#include "screens/common/ListedItems.h"

#include <QWidget>

class QStackedLayout;

namespace brimvale {

class ApplicationsRemovals;
class CheckAllPair;
class EmptyResult;
class OrphanTable;
class PrimaryButton;
class SecondaryButton;

// The "Leftovers" tab: the files of removed applications in a table, one checkable row per bundle
// identifier, with Check All, Select Review Items and Move to Trash. Move to Trash stays
// disabled while its removal runs, until the outcome has been reported.
class OrphansPane : public QWidget {
    Q_OBJECT
public:
    explicit OrphansPane(ApplicationsRemovals& removals, QWidget* parent = nullptr);

    CheckAllPair* checkAllButtons() const { return checkAll_; }
    SecondaryButton* reviewButton() const { return review_; }
    PrimaryButton* trashButton() const { return trash_; }
    OrphanTable* table() const { return table_; }
    EmptyResult* emptyResult() const { return empty_; }

private:
    void listChanged();
    void syncChecks();

    ApplicationsRemovals& removals_;
    // The table, or the empty result while nothing is listed.
    QStackedLayout* pages_;
    OrphanTable* table_;
    EmptyResult* empty_;
    // The groups listed, for Check All and Uncheck All.
    ListedItems listed_;
    CheckAllPair* checkAll_;
    SecondaryButton* review_;
    PrimaryButton* trash_;
};

} // namespace brimvale
