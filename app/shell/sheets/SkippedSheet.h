#pragma once

#include "models/Toast.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

namespace brimvale {

class SecondaryButton;

// The items a removal left where they were, each with why in words, in a two-column list (item,
// reason) that takes the keyboard, and Done. Opened from the toast's "N skipped".
class SkippedSheet : public QDialog {
    Q_OBJECT
public:
    SkippedSheet(const std::vector<SkippedItem>& items, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    SecondaryButton* doneButton() const { return done_; }

private:
    QTreeWidget* list_;
    SecondaryButton* done_;
};

} // namespace brimvale
