#pragma once

#include <QList>
#include <QSet>

#include <optional>

namespace brimvale::checkall {

// "Check All" adds the checkable identifiers to the selection; it is disabled when there are
// none or all are already selected. "Uncheck All" removes the clearing list (`all` when given,
// else the checkable ones) from the selection; it is disabled when none of that list is
// selected. Neither touches identifiers outside its own list.

template <typename Id>
bool checkAllDisabled(const QList<Id>& checkable, const QSet<Id>& selection) {
    if (checkable.isEmpty()) {
        return true;
    }
    for (const Id& id : checkable) {
        if (!selection.contains(id)) {
            return false;
        }
    }
    return true;
}

template <typename Id> QSet<Id> checkAll(const QList<Id>& checkable, QSet<Id> selection) {
    for (const Id& id : checkable) {
        selection.insert(id);
    }
    return selection;
}

template <typename Id>
const QList<Id>& clearingList(const QList<Id>& checkable, const std::optional<QList<Id>>& all) {
    return all ? *all : checkable;
}

template <typename Id>
bool uncheckAllDisabled(const QList<Id>& checkable, const std::optional<QList<Id>>& all,
                        const QSet<Id>& selection) {
    for (const Id& id : clearingList(checkable, all)) {
        if (selection.contains(id)) {
            return false;
        }
    }
    return true;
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
