/*
 * Flattens the duplicate sets held by the clutter model into one list of rows. Each row stores
 * only a set index and a file index, with -1 marking a set's heading. rebuild turns every set into
 * a heading row followed by its file rows, and it runs again each time the duplicates announce a
 * new list. A change of the selection only re-sends the check states. The accessors set, file,
 * isKeeper and isChecked read through to the clutter model on every call, so rows_ is valid only
 * while it matches the sets it was built from.
 */
#include "clutter/DuplicateListModel.h"

#include "clutter/ClutterTexts.h"
#include "models/PathTexts.h"
#include "models/modules/ClutterModel.h"

namespace brimvale {

DuplicateListModel::DuplicateListModel(ClutterModel& clutter, QObject* parent)
    : QAbstractListModel(parent), clutter_(clutter) {
    // Rows are built before the connections, so a view attached right after construction already
    // sees the current sets.
    rebuild();
    connect(&clutter_.duplicates(), &ClutterDuplicates::listChanged, this,
            &DuplicateListModel::rebuild);
    // A selection change alters no row, only check boxes, so every row is reported changed for the
    // check role alone instead of resetting; the guard skips an empty list, where index(rowCount()
    // - 1) would be index(-1).
    connect(&clutter_, &ClutterModel::selectedChanged, this, [this] {
        if (!rows_.empty()) {
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
        }
    });
}

void DuplicateListModel::rebuild() {
    // The whole rebuild sits inside a reset because any row may move. Example: sets of 3 and 2
    // files give heading 0, files 0:0 to 0:2, heading 1, files 1:0 and 1:1, which is seven rows.
    beginResetModel();
    rows_.clear();
    const auto& sets = clutter_.duplicates().sets();
    for (std::size_t set = 0; set < sets.size(); ++set) {
        rows_.push_back({static_cast<int>(set), -1});
        for (std::size_t file = 0; file < sets[set].files.size(); ++file) {
            rows_.push_back({static_cast<int>(set), static_cast<int>(file)});
        }
    }
    endResetModel();
}

int DuplicateListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DuplicateListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end get an empty value instead of reaching rows_.at.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& shown = row(index.row());
    // Headings return no check state, so no check box is drawn on them.
    if (role == Qt::CheckStateRole && !shown.isHeading()) {
        return isChecked(shown) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::DisplayRole) {
        return shown.isHeading() ? headingName(shown.set) : cluttertexts::fileName(file(shown).url);
    }
    if (role == Qt::ToolTipRole && !shown.isHeading()) {
        return pathtexts::shown(file(shown).url);
    }
    if (role == Qt::AccessibleTextRole) {
        if (shown.isHeading()) {
            // A heading reads as its name then its detail, as in "<name>, N copies · SIZE each".
            return tr("%1, %2").arg(headingName(shown.set), headingDetail(shown.set));
        }
        const ferrow::ClutterFile& each = file(shown);
        return tr("Select %1, %2")
            .arg(cluttertexts::fileName(each.url), cluttertexts::bytes(each.size));
    }
    if (role == Qt::AccessibleDescriptionRole && !shown.isHeading()) {
        const QString folder = cluttertexts::folderText(file(shown).url);
        return isKeeper(shown) ? tr("%1, original").arg(folder) : folder;
    }
    return {};
}

Qt::ItemFlags DuplicateListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return Qt::NoItemFlags;
    }
    // Neither kind of row is selectable; only file rows can be checked by the user.
    return row(index.row()).isHeading() ? Qt::ItemIsEnabled
                                        : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

const ferrow::DuplicateSet& DuplicateListModel::set(int index) const {
    return clutter_.duplicates().sets().at(static_cast<std::size_t>(index));
}

const ferrow::ClutterFile& DuplicateListModel::file(const Row& row) const {
    return set(row.set).files.at(static_cast<std::size_t>(row.file));
}

bool DuplicateListModel::isKeeper(const Row& row) const {
    // The kept copy is found by comparing URLs with the set's keeper, not by position in the set.
    return !row.isHeading() && file(row).url == set(row.set).keeper().url;
}

bool DuplicateListModel::isChecked(const Row& row) const {
    // The check lives in the clutter model's selection, not in this model, so a check set anywhere
    // else shows here too.
    return !row.isHeading() && clutter_.selected().contains(file(row).url);
}

// Heading rows are ignored; a file row writes its flipped state back through setChecked.
void DuplicateListModel::toggle(int index) {
    const Row& shown = row(index);
    if (!shown.isHeading()) {
        clutter_.setChecked(file(shown).url, !isChecked(shown));
    }
}

// A linear scan over every row, where the first file row with that URL wins.
int DuplicateListModel::rowOf(const std::string& path) const {
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        if (!rows_[index].isHeading() && file(rows_[index]).url == path) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

QString DuplicateListModel::headingName(int index) const {
    // Uses front(), so it relies on every set holding at least one file.
    return cluttertexts::fileName(set(index).files.front().url);
}

QString DuplicateListModel::headingDetail(int index) const {
    const ferrow::DuplicateSet& shown = set(index);
    // The count includes the kept copy, and the first file's size stands for each copy. Example: a
    // set of three files gives "3 copies · SIZE each".
    return tr("%1 copies · %2 each")
        .arg(QString::number(shown.files.size()), cluttertexts::bytes(shown.files.front().size));
}

} // namespace brimvale
