#pragma once

#include "design/results/CheckAll.h"

#include <QWidget>

#include <cstdint>

namespace brimvale {

class ActionBar;
class BusySpinner;
class CheckAllPair;
class PrimaryButton;
class TextView;

// The foot of a results view whose items are checked and then acted on: Check All and Uncheck
// All with "N selected · size" beside them, and the primary action with a spinner before it. The
// owner says what is selected and wires the buttons to its own selection.
class SelectionBar : public QWidget {
    Q_OBJECT
public:
    explicit SelectionBar(const QString& actionText, QWidget* parent = nullptr);

    ActionBar* bar() const { return bar_; }
    CheckAllPair* checkAll() const { return checkAll_; }
    TextView* selectionText() const { return selectionText_; }
    BusySpinner* spinner() const { return spinner_; }
    PrimaryButton* actionButton() const { return actionButton_; }

    // Shows how many items are selected and their size, and how much of the lists Check All and
    // Uncheck All work on is selected.
    void showSelection(int count, std::int64_t size, const checkall::Counts& counts);
    // The spinner turns while `busy`; the action can be pressed only when `enabled`.
    void setActionState(bool busy, bool enabled);

private:
    ActionBar* bar_;
    CheckAllPair* checkAll_;
    TextView* selectionText_;
    BusySpinner* spinner_;
    PrimaryButton* actionButton_;
};

} // namespace brimvale
