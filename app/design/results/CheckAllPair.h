#pragma once

#include "design/results/CheckAll.h"

#include <QWidget>

namespace brimvale {

class SecondaryButton;

// "Check All" and "Uncheck All" over a list the caller keeps in its own identifiers. The caller
// hands in how much of the list is selected (setCounts) and applies a press itself when asked
// (checkAllRequested, uncheckAllRequested), so a change of checks costs the buttons nothing
// however long the list is.
class CheckAllPair : public QWidget {
    Q_OBJECT
public:
    explicit CheckAllPair(QWidget* parent = nullptr);

    void setCounts(const checkall::Counts& counts);

    SecondaryButton* checkAllButton() const { return checkAll_; }
    SecondaryButton* uncheckAllButton() const { return uncheckAll_; }

signals:
    void checkAllRequested();
    void uncheckAllRequested();

private:
    SecondaryButton* checkAll_;
    SecondaryButton* uncheckAll_;
};

} // namespace brimvale
