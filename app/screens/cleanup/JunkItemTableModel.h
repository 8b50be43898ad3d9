#pragma once

#include "common/CheckTableModel.h"
#include "host/junk/JunkItem.h"

#include <QCollatorSortKey>

#include <optional>
#include <vector>

namespace brimvale {

class CleanupModel;

// The items of one rule result as table rows: a check box bound to the Cleanup model's selection
// by path, then "Name" (sorts by name, like a person would: "file2" before "file10"),
// "Modified", "Safety" and "Size" (sorts by size). Starts largest first.
class JunkItemTableModel final : public CheckTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { check = 0, name, modified, safety, size };

    JunkItemTableModel(CleanupModel& cleanup, std::vector<ferrow::JunkItem> items,
                       QObject* parent = nullptr);

    void setItems(std::vector<ferrow::JunkItem> items);
    const std::vector<ferrow::JunkItem>& items() const { return items_; }
    const ferrow::JunkItem& item(int source) const {
        return items_.at(static_cast<std::size_t>(source));
    }
    // The item shown at a row of the table.
    const ferrow::JunkItem& itemAtRow(int row) const { return item(sourceRow(row)); }

    // "—" without a date, else the date relative to now in full words.
    static QString modifiedText(const ferrow::JunkItem& item);

protected:
    int sourceCount() const override;
    bool isChecked(int source) const override;
    void setChecked(int source, bool checked) override;
    bool lessThan(int column, int a, int b) const override;
    QVariant cellData(int column, int source, int role) const override;
    void prepareSort(int column) override;

private:
    CleanupModel& cleanup_;
    std::vector<ferrow::JunkItem> items_;
    // The names' collation keys, made at the first sort by name.
    std::optional<std::vector<QCollatorSortKey>> nameKeys_;
};

} // namespace brimvale
