#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

namespace brimvale {

// A table whose first column checks rows and whose rows can be sorted by the columns that allow
// it. The subclass keeps the rows in an order of its own (source rows) and answers for one source
// row at a time; this class keeps the sorted order on top. Check marks are asked of the subclass
// whenever they are shown, so a subclass that keeps them in a set of identities (paths, ids) keeps
// each mark with its item through any sorting and any change of rows.
class CheckTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString heading;        // empty for the check column
        int width = 80;         // the ideal width
        int minimumWidth = 0;   // as narrow as the user may make it; equal to `width` for fixed
        bool sortable = false;  // the heading sorts the rows
        bool stretches = false; // takes the room the other columns leave
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool namesRow = false; // its text is part of the row's name ("report.pdf, 12 MB")
    };

    static constexpr int checkColumn = 0;

    // `columns` starts with the check column.
    explicit CheckTableModel(std::vector<Column> columns, QObject* parent = nullptr);

    const std::vector<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts by a sortable column (stably, so equal rows keep their source order); a column that
    // does not sort changes nothing.
    void sort(int column, Qt::SortOrder order) override;

    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // The source row shown at a row of the table.
    int sourceRow(int row) const { return order_.at(static_cast<std::size_t>(row)); }
    // The table row that shows a source row; -1 when there is none.
    int rowOfSource(int source) const;
    // Flips the check mark of the row as a click on its box does.
    void toggle(int row);
    // What a source row is called: the texts of the columns that name rows, joined by commas (the
    // first column after the check when none does). The check box of the row is "Select <name>".
    QString rowName(int source) const;

protected:
    // How many rows the subclass holds.
    virtual int sourceCount() const = 0;
    virtual bool isChecked(int source) const = 0;
    virtual void setChecked(int source, bool checked) = 0;
    // Whether source row `a` goes before `b` in ascending order of `column` (a sortable one).
    virtual bool lessThan(int column, int a, int b) const = 0;
    // Data of a cell other than its check mark (display text, tool tip, ...).
    virtual QVariant cellData(int column, int source, int role) const = 0;
    // Called once before sorting by `column`, e.g. to compute sort keys.
    virtual void prepareSort(int column) { (void)column; }

    // The subclass's rows were replaced: the table shows them in the current sort order.
    void resetRows();
    // Check marks changed (anywhere): the check column is painted again.
    void checksChanged();
    // Takes one source row out in place: `drop` erases it from the subclass's rows while the
    // table takes its row away; the later source rows move up by one.
    void removeSourceRow(int source, const std::function<void()>& drop);
    // The subclass appended `count` rows to its own: the table shows them after its rows (see
    // keepSorted).
    void appendSourceRows(int count);
    // The cells of a source row changed: its row is painted again.
    void sourceRowChanged(int source);
    // Puts rows that changed or came in where the current sort order wants them, moving them in
    // place (the rows stay the same rows to the view).
    void keepSorted();
    // Sets the order the rows start in (used before the first resetRows).
    void setInitialSort(int column, Qt::SortOrder order);

private:
    void applySort();

    std::vector<Column> columns_;
    std::vector<int> order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace brimvale
