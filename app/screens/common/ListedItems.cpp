/*
 * Holds listed items, each under an identifier that may recur, and answers selection totals and
 * check-all sets over them. add appends to items_ and marks the index stale, and index() then
 * rebuilds, on the next query that needs it, a chain per identifier through first_ and next_.
 * checkable_ is a running count kept by add and setActions, so emptyTotals reads it without a
 * scan.
 */
#include "common/ListedItems.h"

#include <algorithm>

namespace brimvale {

void ListedItems::clear() {
    held_.clear();
    items_.clear();
    first_.clear();
    next_.clear();
    checkable_ = 0;
    indexed_ = true;
}

// Keeps `owner` alive until clear.
void ListedItems::hold(std::shared_ptr<const void> owner) {
    held_.push_back(std::move(owner));
}

void ListedItems::add(std::string_view id, const Item& item) {
    items_.push_back({item, id});
    checkable_ += item.checkable ? 1 : 0;
    indexed_ = false;
}

void ListedItems::setActions(int position, bool checkable, bool clearing) {
    // at() throws std::out_of_range for a position outside the list.
    Item& item = items_.at(static_cast<std::size_t>(position)).item;
    // Adjusts the running count by the change: checkable turned off gives -1, an unchanged flag
    // gives 0.
    checkable_ += (checkable ? 1 : 0) - (item.checkable ? 1 : 0);
    item.checkable = checkable;
    item.clearing = clearing;
}

// Walking backwards leaves each identifier's chain starting at its lowest position in ascending
// order: ids a, b, a at 0, 1, 2 give first_[a] = 0, next_[0] = 2, next_[2] = -1.
void ListedItems::index() const {
    if (indexed_) {
        return;
    }
    first_.clear();
    first_.reserve(items_.size());
    next_.assign(items_.size(), -1);
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        const auto [found, inserted] =
            first_.try_emplace(items_[static_cast<std::size_t>(i)].id, i);
        if (!inserted) {
            next_[static_cast<std::size_t>(i)] = found->second;
            found->second = i;
        }
    }
    indexed_ = true;
}

// Visits every listing of `id` in list order, and none for an unknown id; index() must have run
// first.
template <typename Visit> void ListedItems::forEachListing(std::string_view id, Visit visit) const {
    const auto found = first_.find(id);
    if (found == first_.end()) {
        return;
    }
    for (int i = found->second; i >= 0; i = next_[static_cast<std::size_t>(i)]) {
        visit(items_[static_cast<std::size_t>(i)].item);
    }
}

ListedItems::Totals ListedItems::totals(const std::set<std::string>& selected, int groups) const {
    Totals totals = emptyTotals(groups);
    for (const std::string& id : selected) {
        addSelected(totals, id);
    }
    return totals;
}

ListedItems::Totals ListedItems::emptyTotals(int groups) const {
    Totals totals;
    totals.counts.checkable = checkable_;
    // A negative group count gives no groups.
    totals.perGroup.assign(static_cast<std::size_t>(std::max(groups, 0)), 0);
    return totals;
}

void ListedItems::addSelected(Totals& totals, std::string_view id) const {
    index();
    const int groups = static_cast<int>(totals.perGroup.size());
    forEachListing(id, [&totals, groups](const Item& item) {
        ++totals.count;
        totals.size += item.size;
        totals.counts.checkedCheckable += item.checkable ? 1 : 0;
        totals.counts.checkedClearing += item.clearing ? 1 : 0;
        // An item with a group outside the range still counts toward the count and size, just in
        // no group.
        if (item.group >= 0 && item.group < groups) {
            ++totals.perGroup[static_cast<std::size_t>(item.group)];
        }
    });
}

std::set<std::string> ListedItems::withCheckable(const std::set<std::string>& selected) const {
    std::vector<std::string_view> added;
    added.reserve(static_cast<std::size_t>(checkable_));
    for (const Entry& entry : items_) {
        if (entry.item.checkable) {
            added.push_back(entry.id);
        }
    }
    // Sorting lets one pass merge the new identifiers with the ordered selection. append drops an
    // identifier equal to the last one kept, so recurring identifiers and those already selected
    // appear once.
    std::ranges::sort(added);
    // Both in order: merged at the end of the new set, one step each.
    std::set<std::string> merged;
    auto old = selected.begin();
    const auto append = [&merged](std::string_view id) {
        if (merged.empty() || *merged.rbegin() != id) {
            merged.emplace_hint(merged.end(), id);
        }
    };
    for (const std::string_view id : added) {
        for (; old != selected.end() && std::string_view(*old) < id; ++old) {
            append(*old);
        }
        append(id);
    }
    for (; old != selected.end(); ++old) {
        append(*old);
    }
    return merged;
}

std::set<std::string> ListedItems::withoutClearing(const std::set<std::string>& selected) const {
    index();
    std::set<std::string> kept;
    for (const std::string& id : selected) {
        bool cleared = false;
        // An identifier is dropped when any one of its listings clears.
        forEachListing(id, [&cleared](const Item& item) { cleared = cleared || item.clearing; });
        if (!cleared) {
            kept.emplace_hint(kept.end(), id);
        }
    }
    return kept;
}

} // namespace brimvale
