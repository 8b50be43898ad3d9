#pragma once

#include "common/CheckTableModel.h"
#include "host/clutter/ClutterFile.h"

#include <QCollatorSortKey>

#include <vector>

namespace brimvale {

class ClutterModel;

// Files as table rows: a check box bound to the My Clutter selection by path, then "Name" (sorts
// in name order), "Kind", "Last opened" (sorts by the last access) and "Size" (sorts by size).
// Starts largest first; the order chosen stays while the files are replaced.
class ClutterTableModel final : public CheckTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { check = 0, name, kind, lastOpened, size };

    ClutterTableModel(ClutterModel& clutter, std::vector<ferrow::ClutterFile> files,
                      QObject* parent = nullptr);

    void setFiles(std::vector<ferrow::ClutterFile> files);
    const std::vector<ferrow::ClutterFile>& files() const { return files_; }
    const ferrow::ClutterFile& file(int source) const {
        return files_.at(static_cast<std::size_t>(source));
    }
    // The file shown at a row of the table.
    const ferrow::ClutterFile& fileAtRow(int row) const { return file(sourceRow(row)); }

protected:
    int sourceCount() const override;
    bool isChecked(int source) const override;
    void setChecked(int source, bool checked) override;
    bool lessThan(int column, int a, int b) const override;
    QVariant cellData(int column, int source, int role) const override;
    void prepareSort(int column) override;

private:
    ClutterModel& clutter_;
    std::vector<ferrow::ClutterFile> files_;
    std::vector<QCollatorSortKey> nameKeys_; // per file, made when sorting by name
};

} // namespace brimvale
