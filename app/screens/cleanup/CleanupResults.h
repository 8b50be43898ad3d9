#pragma once

#include "common/ListedItems.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QSplitter;
class QStackedLayout;

namespace brimvale {

class AppModel;
class BusySpinner;
class CheckAllPair;
class EmptyResult;
class UnreadableBanner;
class ItemPane;
class ModuleHeader;
class ResultsHeader;
class PrimaryButton;
class RuleList;
class SelectionBar;
class StorageBar;
class TextView;

// What a junk scan found: the header with the totals, the disk bar and its legend; the rule list
// beside the focused rule's items (or "No junk found"); and the footer that checks items and
// starts the cleanup. `clean` is what the Clean button asks for.
class CleanupResults : public QWidget {
    Q_OBJECT
public:
    CleanupResults(AppModel& app, std::function<void()> clean, QWidget* parent = nullptr);

    ModuleHeader* header() const;
    QWidget* scanAgainButton() const { return scanAgain_; }
    StorageBar* storageBar() const { return bar_; }
    QStringList legendTexts() const;
    UnreadableBanner* banner() const { return banner_; }
    EmptyResult* emptyView() const { return empty_; }
    RuleList* ruleList() const { return ruleList_; }
    ItemPane* itemPane() const { return itemPane_; }
    QSplitter* split() const { return split_; }
    SelectionBar* actionBar() const { return selectionBar_; }
    CheckAllPair* checkAll() const;
    TextView* selectionText() const;
    BusySpinner* spinner() const;
    PrimaryButton* cleanButton() const;
    // Whether the body shows "No junk found".
    bool showsEmpty() const;

    // Whether the footer and the rule boxes show the current selection. A long list is indexed
    // on a worker after the page shows, and a long selection counted over several turns; until
    // then they show the last count, and Check All or Uncheck All wait for the index.
    bool countsReady() const { return listed_ != nullptr && !counting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relist();
    // The listed items, waiting for the index under way when there is one.
    const ListedItems& listed();
    void listingArrived();
    void refreshResults();
    void refreshSelection();
    // Counts the next part of the selection; shows the totals when it reaches the end.
    void countSlice();
    // Lets both check-all buttons act while the selection is not counted.
    void showUncounted();
    void refreshDisk();
    void refreshBanner();
    void refreshCleaning();
    // Gives the rule list the width its titles need, within its bounds and the room the item
    // pane leaves, until the user drags the divider.
    void fitRuleList();
    // Checks or unchecks every listed item; checks of anything else stay.
    void checkListed(bool checked);

    AppModel& app_;
    std::function<void()> clean_;
    ResultsHeader* header_;
    QWidget* scanAgain_;
    StorageBar* bar_;
    std::vector<TextView*> legend_;
    UnreadableBanner* banner_;
    QStackedLayout* body_;
    EmptyResult* empty_;
    QSplitter* split_;
    RuleList* ruleList_;
    ItemPane* itemPane_;
    SelectionBar* selectionBar_;
    // Whether the user dragged the divider beside the rule list.
    bool ruleListSized_ = false;
    // Null while the index of the current results is being made.
    std::shared_ptr<const ListedItems> listed_;
    QFuture<std::shared_ptr<const ListedItems>> listing_;
    QFutureWatcher<std::shared_ptr<const ListedItems>> listingWatcher_;
    // The size of the checked listed items.
    std::int64_t selectedSize_ = 0;
    // The count of the selection under way.
    struct Counting {
        ListedItems::Totals totals;
        std::optional<std::string> after; // the last identifier counted
        bool slow = false;                // takes more than one turn
    };
    std::optional<Counting> counting_;
    QTimer countTimer_;
};

} // namespace brimvale
