/*
 * Adapts a vector of clutter files to CheckTableModel. Source rows are indices into files_. Checks
 * are read from and written to the ClutterModel selection by file URL, and any change to that
 * selection refreshes the checks. Sorting compares source indices through lessThan. For the Name
 * column, prepareSort first builds one collator sort key per file, so the comparisons never
 * collate the strings again.
 */
#include "clutter/ClutterTableModel.h"

#include "clutter/ClutterTexts.h"
#include "models/NameOrder.h"
#include "models/PathTexts.h"
#include "models/modules/ClutterModel.h"

#include <QCoreApplication>

namespace brimvale {
namespace {

std::vector<CheckTableModel::Column> fileColumns() {
    const auto leading = Qt::AlignLeft | Qt::AlignVCenter;
    // Five columns, in the order of ColumnIndex: check, Name, Kind, Last opened, Size.
    return {
        {QString(), 22, 22, false, false, Qt::AlignCenter},
        {QCoreApplication::translate("ClutterTable", "Name"), 320, 200, true, true, leading, true},
        {QCoreApplication::translate("ClutterTable", "Kind"), 84, 84, false, false, leading},
        {QCoreApplication::translate("ClutterTable", "Last opened"), 130, 100, true, false,
         leading},
        {QCoreApplication::translate("ClutterTable", "Size"), 84, 70, true, false,
         Qt::AlignRight | Qt::AlignVCenter, true},
    };
}

} // namespace

ClutterTableModel::ClutterTableModel(ClutterModel& clutter, std::vector<ferrow::ClutterFile> files,
                                     QObject* parent)
    : CheckTableModel(fileColumns(), parent), clutter_(clutter) {
    // The sort is set before the files arrive, so the first rows already come largest first.
    setInitialSort(size, Qt::DescendingOrder);
    setFiles(std::move(files));
    connect(&clutter_, &ClutterModel::selectedChanged, this, [this] { checksChanged(); });
}

void ClutterTableModel::setFiles(std::vector<ferrow::ClutterFile> files) {
    files_ = std::move(files);
    resetRows();
}

int ClutterTableModel::sourceCount() const {
    return static_cast<int>(files_.size());
}

bool ClutterTableModel::isChecked(int source) const {
    // A file counts as checked by its URL alone, so a check carries over when the files are
    // replaced or when another view checks the same path.
    return clutter_.selected().contains(file(source).url);
}

void ClutterTableModel::setChecked(int source, bool checked) {
    clutter_.setChecked(file(source).url, checked);
}

bool ClutterTableModel::lessThan(int column, int a, int b) const {
    const auto& first = files_[static_cast<std::size_t>(a)];
    const auto& second = files_[static_cast<std::size_t>(b)];
    if (column == name) {
        // nameKeys_ holds one key per file only after prepareSort ran for Name, and a and b index
        // it in the same order as files_.
        return nameKeys_[static_cast<std::size_t>(a)].compare(
                   nameKeys_[static_cast<std::size_t>(b)]) < 0;
    }
    if (column == lastOpened) {
        // By the last access alone, whatever date the cell shows.
        return first.accessed < second.accessed;
    }
    // Size, and any column not handled above, compares by size. Equal sizes are less in neither
    // direction.
    return first.size < second.size;
}

void ClutterTableModel::prepareSort(int column) {
    // Keys are dropped for any other column, so stale keys never outlive the files they were built
    // from.
    nameKeys_.clear();
    if (column != name) {
        return;
    }
    const QCollator collator = nameCollator();
    nameKeys_.reserve(files_.size());
    for (const ferrow::ClutterFile& each : files_) {
        nameKeys_.push_back(collator.sortKey(cluttertexts::fileName(each.url)));
    }
}

QVariant ClutterTableModel::cellData(int column, int source, int role) const {
    const ferrow::ClutterFile& shown = file(source);
    // Name's tooltip shows the full path. Any role other than display then gives nothing.
    if (role == Qt::ToolTipRole && column == name) {
        return pathtexts::shown(shown.url);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
    case name:
        return cluttertexts::fileName(shown.url);
    case kind:
        return cluttertexts::kindTitle(shown.kind());
    case lastOpened:
        return cluttertexts::lastOpenedText(shown);
    case size:
        return cluttertexts::bytes(shown.size);
    default:
        return {};
    }
}

} // namespace brimvale
