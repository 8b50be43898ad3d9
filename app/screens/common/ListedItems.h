#pragma once

#include "design/results/CheckAll.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brimvale {

// The items a results view lists, by identifier (path), indexed once per change of the list so
// that what a selection holds of them costs one hash look-up per selected identifier, however
// long the list. Each item counts in its group (a rule, say), may be added by Check All
// (`checkable`) and removed by Uncheck All (`clearing`). An identifier may be listed twice; each
// listing counts.
class ListedItems {
public:
    struct Item {
        std::int64_t size = 0;
        int group = 0;
        bool checkable = true;
        bool clearing = true;
    };

    // What a selection holds of the list.
    struct Totals {
        int count = 0;
        std::int64_t size = 0;
        checkall::Counts counts;
        std::vector<int> perGroup; // selected items of each group
    };

    ListedItems() = default;
    ListedItems(const ListedItems&) = delete;
    ListedItems& operator=(const ListedItems&) = delete;
    ListedItems(ListedItems&&) = default;
    ListedItems& operator=(ListedItems&&) = default;
    ~ListedItems() = default;

    void clear();
    // Keeps what the identifiers added next are views of alive while they are listed.
    void hold(std::shared_ptr<const void> owner);
    // Lists an item; the caller keeps its identifier alive while listed (see hold).
    void add(std::string_view id, const Item& item);
    // Changes what Check All and Uncheck All do with the listing at `position` (in list order),
    // keeping the index: for a filter over an unchanged list.
    void setActions(int position, bool checkable, bool clearing);

    // Builds the look-up index now rather than on first use: for a list made on a worker and
    // handed to the GUI thread ready to use.
    void index() const;

    int count() const { return static_cast<int>(items_.size()); }
    Totals totals(const std::set<std::string>& selected, int groups = 0) const;
    // The same count in steps, for a selection counted over several turns: `totals` starts as
    // `emptyTotals(groups)` and each selected identifier is added once.
    Totals emptyTotals(int groups = 0) const;
    void addSelected(Totals& totals, std::string_view id) const;
    // `selected` with every checkable item added (Check All).
    std::set<std::string> withCheckable(const std::set<std::string>& selected) const;
    // `selected` without any clearing item (Uncheck All).
    std::set<std::string> withoutClearing(const std::set<std::string>& selected) const;

private:
    struct Entry {
        Item item;
        std::string_view id;
    };

    // Each listing of the identifier, in list order.
    template <typename Visit> void forEachListing(std::string_view id, Visit visit) const;

    std::vector<std::shared_ptr<const void>> held_;
    std::vector<Entry> items_;
    int checkable_ = 0;
    // Built on first use after a change: identifier to its first listing.
    mutable std::unordered_map<std::string_view, int> first_;
    mutable std::vector<int> next_; // each listing's next listing of the same identifier; -1
    mutable bool indexed_ = true;
};

} // namespace brimvale
