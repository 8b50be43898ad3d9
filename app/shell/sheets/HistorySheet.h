#pragma once

#include "design/results/KeyedRows.h"
#include "models/AppModel.h"

#include <QDateTime>
#include <QDialog>
#include <QFuture>

#include <cstdint>

#include <vector>

class QVBoxLayout;
class QStackedLayout;

namespace brimvale {

class EmptyResult;
class SecondaryButton;

// The date of a history record: the abbreviated date and the short time, "Jan 5, 2024 at 3:41 PM".
QString historyDateText(const QDateTime& date);

// The removal history, newest first, with Put Back for every record that still has items in the
// Trash, and "Deleted" or "Already put back" for the others. Reads the history in the background
// when shown and again after each Put Back made in it; a history that cannot be read shows as
// empty. A reading changes the rows in place: a record still listed keeps its row (and its Put
// Back the keyboard focus) and shows where its items are now, a new record gets a row of its own.
class HistorySheet : public QDialog {
    Q_OBJECT
public:
    explicit HistorySheet(AppModel& model, QWidget* parent = nullptr);

    const std::vector<HistoryItem>& items() const { return items_; }
    // The Put Back button of each row, in row order; null for a row whose items are no longer in
    // the Trash.
    const std::vector<SecondaryButton*>& putBackButtons() const { return putBackButtons_; }
    SecondaryButton* doneButton() const { return done_; }
    bool showsEmptyResult() const;

    // Reads the history again in the background; the future finishes once the list shows what
    // was read (or a later reading took its place).
    QFuture<void> reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Brings the rows to the records read last.
    void relist();
    void putBack(const QString& recordID, SecondaryButton* button);

    AppModel& model_;
    std::vector<HistoryItem> items_;
    // Counts the readings started; only the latest one shows.
    std::uint64_t readings_ = 0;
    std::vector<SecondaryButton*> putBackButtons_;
    bool loaded_ = false;
    SecondaryButton* done_;
    QStackedLayout* stack_;
    EmptyResult* empty_;
    QWidget* listHost_;
    QVBoxLayout* list_;
    KeyedRows rows_;
};

} // namespace brimvale
