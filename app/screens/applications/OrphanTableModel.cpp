/*
 * A table model over the orphan groups of ApplicationsRemovals. It keeps its own rows_ copy, with
 * a collation sort key for each group's shown name. On orphansChanged, update either rebuilds
 * every row or, when KeyedRows allows it for the old and new id sets, removes, refreshes and
 * appends rows in place and sorts again. Check state is never stored here: isChecked and
 * setChecked read and replace the removals' orphanSelection, and orphanSelectionChanged turns into
 * checksChanged.
 */
#include "screens/applications/OrphanTableModel.h"

#include "design/results/KeyedRows.h"
#include "models/DisplayText.h"
#include "models/NameOrder.h"
#include "models/PathTexts.h"
#include "screens/applications/AppTexts.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <set>

namespace brimvale {
namespace {

std::vector<CheckTableModel::Column> orphanColumns() {
    const auto leading = Qt::AlignLeft | Qt::AlignVCenter;
    // The columns in display order are an untitled first one, then Name, Safety and Size. Their
    // titles are translated in the "OrphanTable" context.
    return {
        {QString(), 22, 22, false, false, Qt::AlignCenter},
        {QCoreApplication::translate("OrphanTable", "Name"), 320, 220, true, true, leading, true},
        {QCoreApplication::translate("OrphanTable", "Safety"), 84, 84, false, false, leading},
        {QCoreApplication::translate("OrphanTable", "Size"), 96, 80, true, false,
         Qt::AlignRight | Qt::AlignVCenter, true},
    };
}

// The result is a set, so repeated ids collapse into one.
std::set<std::string> idsOf(const std::vector<ApplicationsRemovals::OrphanGroup>& groups) {
    std::set<std::string> ids;
    for (const auto& group : groups) {
        ids.insert(group.id);
    }
    return ids;
}

} // namespace

OrphanTableModel::OrphanTableModel(ApplicationsRemovals& removals, QObject* parent)
    : CheckTableModel(orphanColumns(), parent), removals_(removals) {
    // The table first sorts by size, largest group first.
    setInitialSort(size, Qt::DescendingOrder);
    // rows_ is filled before resetRows, so the reset already sees the current groups.
    rows_ = rowsOf(removals_.orphanGroups());
    resetRows();
    connect(&removals_, &ApplicationsRemovals::orphansChanged, this, [this] { update(); });
    connect(&removals_, &ApplicationsRemovals::orphanSelectionChanged, this,
            [this] { checksChanged(); });
}

int OrphanTableModel::sourceOf(const std::string& id) const {
    // A linear search by group id that returns -1 when the id is not listed.
    const auto found = std::ranges::find(rows_, id, [](const Row& row) { return row.group.id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QString OrphanTableModel::kindsText(const Group& group) {
    std::vector<QString> kinds;
    kinds.reserve(group.items.size());
    for (const auto& item : group.items) {
        kinds.push_back(QString::fromStdString(item.kind));
    }
    return apptexts::kinds(kinds);
}

std::vector<OrphanTableModel::Row> OrphanTableModel::rowsOf(std::vector<Group> groups) const {
    // Each sort key is computed once per row from the shown name, so lessThan compares keys
    // instead of collating strings on every comparison.
    const QCollator collator = nameCollator();
    std::vector<Row> rows;
    rows.reserve(groups.size());
    for (auto& group : groups) {
        const QString shown = pathtexts::shown(group.id);
        rows.push_back({std::move(group), collator.sortKey(shown)});
    }
    return rows;
}

bool OrphanTableModel::changesInPlace(const std::vector<Group>& groups) const {
    std::set<std::string> listed;
    for (const Row& row : rows_) {
        listed.insert(row.group.id);
    }
    // The choice between changing rows in place and rebuilding them is left to
    // KeyedRows::changesInPlace, given the listed ids and the incoming ids.
    return KeyedRows::changesInPlace(listed, idsOf(groups));
}

void OrphanTableModel::update() {
    std::vector<Group> groups = removals_.orphanGroups();
    if (!changesInPlace(groups)) {
        rows_ = rowsOf(std::move(groups));
        resetRows();
        return;
    }
    const std::set<std::string> coming = idsOf(groups);
    // The loop runs from the end, so erasing a row never shifts rows it has yet to visit. The
    // erase is handed to removeSourceRow to run as part of the removal.
    for (int source = static_cast<int>(rows_.size()) - 1; source >= 0; --source) {
        if (!coming.contains(rows_[static_cast<std::size_t>(source)].group.id)) {
            removeSourceRow(source, [this, source] {
                rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(source));
            });
        }
    }
    std::vector<Group> added;
    for (auto& group : groups) {
        // Indexes are looked up only after the removals, so sourceOf returns a kept group's
        // current position.
        const int source = sourceOf(group.id);
        if (source < 0) {
            added.push_back(std::move(group));
            continue;
        }
        Group& listed = rows_[static_cast<std::size_t>(source)].group;
        // Only the items are compared. A change replaces them on the listed group and reports that
        // one row.
        if (listed.items != group.items) {
            listed.items = std::move(group.items);
            sourceRowChanged(source);
        }
    }
    // The count is taken before `added` is moved away. It tells appendSourceRows how many rows
    // were pushed onto the end.
    const int count = static_cast<int>(added.size());
    for (Row& row : rowsOf(std::move(added))) {
        rows_.push_back(std::move(row));
    }
    appendSourceRows(count);
    // The sort runs once, after all removals, changes and appends are done.
    keepSorted();
}

int OrphanTableModel::sourceCount() const {
    return static_cast<int>(rows_.size());
}

bool OrphanTableModel::isChecked(int source) const {
    // A row is checked exactly when its group id is in the removals' selection.
    return removals_.orphanSelection().contains(group(source).id);
}

void OrphanTableModel::setChecked(int source, bool checked) {
    // The selection is copied, changed and handed back whole. Adding an id already present or
    // erasing a missing one leaves the set as it was.
    auto selection = removals_.orphanSelection();
    if (checked) {
        selection.insert(group(source).id);
    } else {
        selection.erase(group(source).id);
    }
    removals_.setOrphanSelection(std::move(selection));
}

bool OrphanTableModel::lessThan(int column, int a, int b) const {
    const Row& first = rows_[static_cast<std::size_t>(a)];
    const Row& second = rows_[static_cast<std::size_t>(b)];
    // Name sorts by collation key, and every other column falls back to comparing group sizes.
    if (column == name) {
        return first.nameKey.compare(second.nameKey) < 0;
    }
    return first.group.size() < second.group.size();
}

QVariant OrphanTableModel::cellData(int column, int source, int role) const {
    const Group& shown = group(source);
    // The Name tooltip lists one abbreviated path per file, one per line. The Safety tooltip
    // appears only for careful groups, and all other tooltips are empty.
    if (role == Qt::ToolTipRole) {
        if (column == name) {
            // Where the files are, one line each.
            QStringList places;
            for (const auto& item : shown.items) {
                places << pathtexts::abbreviated(item.url);
            }
            return places.join(QLatin1Char('\n'));
        }
        if (column == safety && shown.safety() == ferrow::Safety::careful) {
            return QCoreApplication::translate(
                "OrphansPane",
                "Another app from this developer is still installed and may use these files.");
        }
        return {};
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
    case name:
        return pathtexts::shown(shown.id);
    case safety:
        // The safety title is copied into a std::string before it becomes a QString.
        return QString::fromStdString(std::string(ferrow::title(shown.safety())));
    case size:
        return sizeText(shown.size());
    default:
        return {};
    }
}

} // namespace brimvale
