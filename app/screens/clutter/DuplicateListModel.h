#pragma once

#include "host/clutter/DuplicateSet.h"

#include <QAbstractListModel>

#include <vector>

namespace brimvale {

class ClutterModel;

// The duplicate sets as one list: each set's heading row, then one row per file of the set in
// its stored order. A file row is checked when the My Clutter selection holds its path.
class DuplicateListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        int set = 0;
        int file = -1; // -1 on the set's heading row
        bool isHeading() const { return file < 0; }
    };

    explicit DuplicateListModel(ClutterModel& clutter, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // A file row is checkable and read as "Select <name>, <size>", its folder (and whether it is
    // the original) as its description; a heading reads as its two texts.
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Row& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const ferrow::DuplicateSet& set(int index) const;
    // The file of a file row.
    const ferrow::ClutterFile& file(const Row& row) const;
    // Whether a file row shows the copy that is kept.
    bool isKeeper(const Row& row) const;
    bool isChecked(const Row& row) const;
    // Flips the check of a file row.
    void toggle(int index);
    // The row of a file, by path; -1 when none shows it.
    int rowOf(const std::string& path) const;

    // The heading's texts: the name of the set's first file, and "N copies · SIZE each".
    QString headingName(int set) const;
    QString headingDetail(int set) const;

private:
    void rebuild();

    ClutterModel& clutter_;
    std::vector<Row> rows_;
};

} // namespace brimvale
