#pragma once

#include "common/CheckTableModel.h"
#include "models/modules/ApplicationsRemovals.h"

#include <QCollatorSortKey>

#include <string>
#include <vector>

namespace brimvale {

// The leftovers of removed applications as table rows, one per bundle identifier: a check box
// bound to the removals' selection of identifiers, then "Name" (the identifier over the kinds of
// its files; sorts in name order), "Safety" and "Size" (sorts by size). Starts largest first.
//
// A removal or a Put Back changes the rows in place (rows go, come or change; the others stay the
// same rows to the view); only a list that is new as a whole (a scan) resets the table.
class OrphanTableModel final : public CheckTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { check = 0, name, safety, size };

    using Group = ApplicationsRemovals::OrphanGroup;

    explicit OrphanTableModel(ApplicationsRemovals& removals, QObject* parent = nullptr);

    const Group& group(int source) const {
        return rows_.at(static_cast<std::size_t>(source)).group;
    }
    // The source row of a bundle identifier; -1 when it is not listed.
    int sourceOf(const std::string& id) const;

    // The kinds of a group's files in one line ("Cache, Settings").
    static QString kindsText(const Group& group);

protected:
    int sourceCount() const override;
    bool isChecked(int source) const override;
    void setChecked(int source, bool checked) override;
    bool lessThan(int column, int a, int b) const override;
    QVariant cellData(int column, int source, int role) const override;

private:
    struct Row {
        Group group;
        QCollatorSortKey nameKey;
    };

    // Brings the rows to the removals' groups now.
    void update();
    // Whether the groups now can be reached from the rows by dropping and adding groups and
    // changing their files, with every group kept or every row kept.
    bool changesInPlace(const std::vector<Group>& groups) const;
    std::vector<Row> rowsOf(std::vector<Group> groups) const;

    ApplicationsRemovals& removals_;
    std::vector<Row> rows_;
};

} // namespace brimvale
