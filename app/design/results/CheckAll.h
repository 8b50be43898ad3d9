#pragma once

#include <QList>
#include <QSet>

#include <optional>

namespace brimvale::checkall {

// "Check All" adds the checkable identifiers to the selection; it is disabled when there are
// none or all are already selected. "Uncheck All" removes the clearing list (`all` when given,
// else the checkable ones) from the selection; it is disabled when none of that list is
// selected. Neither touches identifiers outside its own list.

// How much of a list is selected: all the two buttons need to decide whether they can act.
struct Counts {
    int checkable = 0;        // what Check All adds
    int checkedCheckable = 0; // of those, how many are selected
    int checkedClearing = 0;  // of what Uncheck All clears, how many are selected

    bool operator==(const Counts&) const = default;
};

constexpr bool checkAllDisabled(const Counts& counts) {
    return counts.checkable == 0 || counts.checkedCheckable >= counts.checkable;
}

constexpr bool uncheckAllDisabled(const Counts& counts) {
    return counts.checkedClearing == 0;
}

template <typename Id> int countSelected(const QList<Id>& ids, const QSet<Id>& selection) {
    int count = 0;
    for (const Id& id : ids) {
        count += selection.contains(id) ? 1 : 0;
    }
    return count;
}

template <typename Id>
const QList<Id>& clearingList(const QList<Id>& checkable, const std::optional<QList<Id>>& all) {
    return all ? *all : checkable;
}

template <typename Id>
Counts countsOf(const QList<Id>& checkable, const std::optional<QList<Id>>& all,
                const QSet<Id>& selection) {
    const int checked = countSelected(checkable, selection);
    return {static_cast<int>(checkable.size()), checked,
            all ? countSelected(*all, selection) : checked};
}

template <typename Id>
bool checkAllDisabled(const QList<Id>& checkable, const QSet<Id>& selection) {
    return checkAllDisabled(countsOf<Id>(checkable, std::nullopt, selection));
}

template <typename Id> QSet<Id> checkAll(const QList<Id>& checkable, QSet<Id> selection) {
    for (const Id& id : checkable) {
        selection.insert(id);
    }
    return selection;
}

template <typename Id>
bool uncheckAllDisabled(const QList<Id>& checkable, const std::optional<QList<Id>>& all,
                        const QSet<Id>& selection) {
    return uncheckAllDisabled(countsOf(checkable, all, selection));
}

template <typename Id>
QSet<Id> uncheckAll(const QList<Id>& checkable, const std::optional<QList<Id>>& all,
                    QSet<Id> selection) {
    for (const Id& id : clearingList(checkable, all)) {
        selection.remove(id);
    }
    return selection;
}

} // namespace brimvale::checkall
