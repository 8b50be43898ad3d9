#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMessageBox;
class QTableView;

namespace brimvale {

class AppInspector;
class ApplicationsInventory;
class ApplicationsModel;
class AppTableModel;

// The "Uninstaller" tab: the filter and search over the table of installed applications, beside
// the inspector of the focused one, and the confirmation before an uninstall. The table's sort
// order belongs to the pane and starts at Size, largest first, whenever the pane is made. It binds
// to the inventory; focusing an application goes through the module, which looks for its files.
class UninstallerPane : public QWidget {
    Q_OBJECT
public:
    explicit UninstallerPane(ApplicationsModel& apps, QWidget* parent = nullptr);

    QComboBox* filterPicker() const { return filter_; }
    QLineEdit* searchField() const { return search_; }
    QTableView* table() const { return table_; }
    AppTableModel* rows() const { return rows_; }
    AppInspector* inspector() const { return inspector_; }
    // The open confirmation, or null.
    QMessageBox* confirmation() const;

private:
    void showFocus();
    void confirmUninstall();
    void uninstall();

    ApplicationsModel& apps_;
    ApplicationsInventory& inventory_;
    QComboBox* filter_;
    QLineEdit* search_;
    QTableView* table_;
    AppTableModel* rows_;
    AppInspector* inspector_;
    QPointer<QMessageBox> confirmation_;
    int sortColumn_;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

} // namespace brimvale
