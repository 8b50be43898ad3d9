#pragma once

#include "common/CheckTableModel.h"
#include "host/junk/JunkItem.h"

#include <QCollatorSortKey>
#include <QFuture>

#include <memory>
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

    // The rows share the items (a rule's items in the Cleanup model's results, never copied).
    using Items = std::shared_ptr<const std::vector<ferrow::JunkItem>>;

    JunkItemTableModel(CleanupModel& cleanup, Items items, QObject* parent = nullptr);

    void setItems(Items items);
    const std::vector<ferrow::JunkItem>& items() const { return *items_; }
    const ferrow::JunkItem& item(int source) const {
        return items_->at(static_cast<std::size_t>(source));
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
    Items items_;
    // The items' places in name order by collation keys, made on a worker as soon as the items
    // arrive; the first sort by name takes them, waiting for them if they are not ready yet.
    std::optional<QFuture<std::vector<int>>> pendingKeys_;
    std::optional<std::vector<int>> nameKeys_;
};

} // namespace brimvale
