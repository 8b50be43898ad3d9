/*
 * Table model for one rule's junk items on top of CheckTableModel. Each check box reads and writes
 * the CleanupModel's selection by item path, and the name column's tooltip shows why the last
 * clean skipped an item. Sorting by name compares integer ranks, not strings. setItems starts
 * making the ranks on a worker at once, and prepareSort takes them, or waits for them, before the
 * first sort by name. The ranks come from collation sort keys made in runs of 25,000 items, with
 * the first run made on the calling thread and the others on workers. The sorted runs are then
 * merged.
 */
#include "cleanup/JunkItemTableModel.h"

#include "models/DisplayText.h"
#include "models/NameOrder.h"
#include "models/PathTexts.h"
#include "models/kit/Pools.h"
#include "models/modules/CleanupModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace brimvale {
namespace {

// The entries follow the ColumnIndex order (check, name, modified, safety, size) and must stay in
// step with it.
std::vector<CheckTableModel::Column> itemColumns() {
    const auto leading = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QString(), 22, 22, false, false, Qt::AlignCenter},
        {QCoreApplication::translate("JunkItemTable", "Name"), 320, 220, true, true, leading, true},
        {QCoreApplication::translate("JunkItemTable", "Modified"), 120, 90, false, false, leading},
        {QCoreApplication::translate("JunkItemTable", "Safety"), 70, 70, false, false, leading},
        {QCoreApplication::translate("JunkItemTable", "Size"), 84, 70, true, false,
         Qt::AlignRight | Qt::AlignVCenter, true},
    };
}

// The collation keys of a run of items, and the run's items (by index) in key order.
struct KeyedRun {
    std::size_t begin = 0;
    std::vector<QCollatorSortKey> keys;
    std::vector<int> order;
};

// Keys items[begin, end) and sorts their indices by key. The order holds absolute item indices,
// because iota starts at begin, while keys are indexed from the run's start. So keyOf subtracts
// begin: in a run that begins at 25,000, item 25,003 reads keys[3].
KeyedRun keyedRun(const std::vector<ferrow::JunkItem>& items, std::size_t begin, std::size_t end) {
    const QCollator collator = nameCollator();
    // Each call makes its own collator, so runs that are keyed on different workers share none.
    KeyedRun run{begin, {}, std::vector<int>(end - begin)};
    run.keys.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        run.keys.push_back(collator.sortKey(QString::fromStdString(items[i].name)));
    }
    std::iota(run.order.begin(), run.order.end(), static_cast<int>(begin));
    const auto keyOf = [&run](int item) -> const QCollatorSortKey& {
        return run.keys[static_cast<std::size_t>(item) - run.begin];
    };
    // The sort is not stable, so equal names may come in either order. They still get the same
    // rank later.
    std::ranges::sort(run.order, [&keyOf](int a, int b) { return keyOf(a).compare(keyOf(b)) < 0; });
    return run;
}

// Items per run whose keys are made on a worker of their own: collation keys cost about a
// microsecond a name.
constexpr std::size_t keyedRunSize = 25'000;

// Each item's place in name order (equal names share one), so sorting compares integers. Long
// lists are keyed and sorted in runs side by side, and the sorted runs merged.
std::vector<int> nameRanksOf(const std::vector<ferrow::JunkItem>& items) {
    std::vector<QFuture<KeyedRun>> pending;
    // Workers start at the second run while this thread keys the first one. With 60,000 items,
    // workers take [25,000, 50,000) and [50,000, 60,000), and this thread takes [0, 25,000).
    for (std::size_t begin = keyedRunSize; begin < items.size(); begin += keyedRunSize) {
        const std::size_t end = std::min(items.size(), begin + keyedRunSize);
        pending.push_back(detached(Priority::userInitiated,
                                   [&items, begin, end] { return keyedRun(items, begin, end); }));
    }
    std::vector<KeyedRun> runs;
    // With no items the first run is empty, and the result is an empty rank list.
    runs.push_back(keyedRun(items, 0, std::min(items.size(), keyedRunSize)));
    for (auto& run : pending) {
        // Waits for the run, or makes it here when no worker has started it.
        runs.push_back(run.takeResult());
    }
    // Runs cover fixed blocks of 25,000 indices in order, so integer division finds the run: item
    // 53,000 is in runs[2] at keys[3,000].
    const auto keyOf = [&runs](int item) -> const QCollatorSortKey& {
        const auto index = static_cast<std::size_t>(item);
        const KeyedRun& run = runs[index / keyedRunSize];
        return run.keys[index - run.begin];
    };
    const auto before = [&keyOf](int a, int b) { return keyOf(a).compare(keyOf(b)) < 0; };
    std::vector<int> order;
    order.reserve(items.size());
    // Each sorted run is appended after the prefix already merged and merged into it. After the
    // last run, order holds every item in name order.
    for (const KeyedRun& run : runs) {
        const auto middle = static_cast<std::ptrdiff_t>(order.size());
        order.insert(order.end(), run.order.begin(), run.order.end());
        std::inplace_merge(order.begin(), order.begin() + middle, order.end(), before);
    }
    std::vector<int> ranks(items.size());
    int rank = 0;
    // Walking the merged order, the rank rises only when a key differs from the one before it.
    // Equal names therefore share a rank and the ranks stay dense: keys a, a, b give 0, 0, 1.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto item = static_cast<std::size_t>(order[i]);
        if (i > 0 && keyOf(order[i - 1]).compare(keyOf(order[i])) != 0) {
            ++rank;
        }
        ranks[item] = rank;
    }
    return ranks;
}

} // namespace

JunkItemTableModel::JunkItemTableModel(CleanupModel& cleanup, Items items, QObject* parent)
    : CheckTableModel(itemColumns(), parent), cleanup_(cleanup) {
    // The table starts sorted by size, largest first.
    setInitialSort(size, Qt::DescendingOrder);
    setItems(std::move(items));
    // A change to the selection only asks the base model to show the checks again.
    connect(&cleanup_, &CleanupModel::selectedChanged, this, [this] { checksChanged(); });
    // Skipped items change only the name column's tooltips. The guard keeps an empty table from
    // signalling a range that ends at row -1.
    connect(&cleanup_, &CleanupModel::skippedChanged, this, [this] {
        if (rowCount() > 0) {
            emit dataChanged(index(0, name), index(rowCount() - 1, name), {Qt::ToolTipRole});
        }
    });
}

void JunkItemTableModel::setItems(Items items) {
    // A null list becomes an empty one, so items_ is never null and sourceCount and item can
    // always dereference it.
    items_ = items ? std::move(items) : std::make_shared<const std::vector<ferrow::JunkItem>>();
    // Ranks of the old items must not be used for the new ones.
    nameKeys_.reset();
    pendingKeys_.reset();
    // With 0 or 1 item nothing is made ahead of time. The worker holds its own shared pointer, so
    // the items outlive it even if setItems replaces them meanwhile.
    if (items_->size() > 1) {
        pendingKeys_ =
            detached(Priority::userInitiated, [shared = items_] { return nameRanksOf(*shared); });
    }
    resetRows();
}

QString JunkItemTableModel::modifiedText(const ferrow::JunkItem& item) {
    if (!item.modified) {
        // An item without a modification date shows an em dash.
        return QStringLiteral("\u2014");
    }
    return relativeDateText(*item.modified, std::chrono::system_clock::now());
}

int JunkItemTableModel::sourceCount() const {
    return static_cast<int>(items_->size());
}

bool JunkItemTableModel::isChecked(int source) const {
    return cleanup_.selected().contains(item(source).url);
}

void JunkItemTableModel::setChecked(int source, bool checked) {
    cleanup_.setChecked(item(source).url, checked);
}

void JunkItemTableModel::prepareSort(int column) {
    // Only the name column uses ranks. Once the ranks are held, they are kept until setItems drops
    // them.
    if (column != name || nameKeys_) {
        return;
    }
    // The keys under way are waited for (taken over here when their job has not started yet):
    // never slower than making them again.
    nameKeys_ = pendingKeys_ ? pendingKeys_->takeResult() : nameRanksOf(*items_);
    pendingKeys_.reset();
}

bool JunkItemTableModel::lessThan(int column, int a, int b) const {
    // Every column other than name, and name before its ranks are held, compares sizes.
    if (column == name && nameKeys_) {
        return (*nameKeys_)[static_cast<std::size_t>(a)] <
               (*nameKeys_)[static_cast<std::size_t>(b)];
    }
    const auto& items = *items_;
    return items[static_cast<std::size_t>(a)].size < items[static_cast<std::size_t>(b)].size;
}

QVariant JunkItemTableModel::cellData(int column, int source, int role) const {
    const ferrow::JunkItem& shown = item(source);
    if (role == Qt::ToolTipRole && column == name) {
        // An item the last clean left in place says why.
        const auto& skipped = cleanup_.skipped();
        if (const auto found = skipped.find(shown.url); found != skipped.end()) {
            // The tooltip puts the abbreviated path on the first line and the skip reason on the
            // second.
            return tr("%1\nSkipped: %2")
                .arg(pathtexts::abbreviated(shown.url), QString::fromStdString(found->second));
        }
        return pathtexts::abbreviated(shown.url);
    }
    // Apart from the name tooltip, only display text is given; every other role is empty.
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
    case name:
        return pathtexts::shown(shown.name);
    case modified:
        return modifiedText(shown);
    case safety:
        // The safety column's text is the safety level's title; the painted badge covers the
        // visible cell.
        return QString::fromStdString(std::string(ferrow::title(shown.safety)));
    case size:
        return sizeText(shown.size);
    default:
        return {};
    }
}

} // namespace brimvale
