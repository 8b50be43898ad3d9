#pragma once

#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace brimvale {

class AppModel;
class CheckAllButtons;
class PrimaryButton;
class SecondaryButton;

// The "Leftovers" tab: the files of removed applications, one checkable row per bundle
// identifier, with Check All, Select Review Items and Move to Trash. Move to Trash stays
// disabled while its removal runs, until the outcome has been reported.
class OrphansPane : public QWidget {
    Q_OBJECT
public:
    explicit OrphansPane(AppModel& state, QWidget* parent = nullptr);

    CheckAllButtons* checkAllButtons() const { return checkAll_; }
    SecondaryButton* reviewButton() const { return review_; }
    PrimaryButton* trashButton() const { return trash_; }
    // The check box of a group, or null when it is not listed.
    QCheckBox* checkBox(const QString& id) const;

private:
    void rebuildList();
    void syncChecks();

    AppModel& state_;
    QVBoxLayout* listHolder_;
    QWidget* list_ = nullptr;
    CheckAllButtons* checkAll_ = nullptr;
    QWidget* checkAllHolder_;
    SecondaryButton* review_;
    PrimaryButton* trash_;
};

} // namespace brimvale
