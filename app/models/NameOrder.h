#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace brimvale {

// The order in which lists show names, as people read them: by the rules of the user's language,
// letter case set aside and runs of digits compared by their value ("App2" before "app10").
// The plain "C" locale has no such rules, so English ones stand in for it.
QCollator nameCollator();

// Compares two names in that order: negative, 0 or positive. Each call makes a collator; a sort
// takes sortByName, or one collator's sort keys.
int compareNames(const QString& a, const QString& b);

// Sorts rows by the name `nameOf` gives each (a QString), in name order or its reverse, stably:
// rows whose names compare equal keep their order. Each name is keyed once.
template <typename Row, typename NameOf>
void sortByName(std::vector<Row>& rows, NameOf nameOf, bool ascending = true) {
    const QCollator collator = nameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const Row& row : rows) {
        keys.push_back(collator.sortKey(nameOf(row)));
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&keys, ascending](std::size_t a, std::size_t b) {
        const int compared = keys[a].compare(keys[b]);
        return ascending ? compared < 0 : compared > 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

} // namespace brimvale
