/*
 * Builds the Uninstaller tab: a filter picker and a search field above a table of installed
 * applications, split beside the inspector of the focused one. The inventory is the shared state.
 * The picker and the field write to it on a user change, and its filterChanged and searchChanged
 * signals write back with the widget's signals blocked, so no change echoes. Selecting a table row
 * focuses that application through the module. The focus then returns through focusedAppChanged,
 * or after a model reset, into showFocus, which selects the row. An uninstall goes from the
 * inspector's request to a confirmation, and then to the module.
 */
#include "screens/applications/UninstallerPane.h"

#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "models/modules/ApplicationsModel.h"
#include "screens/applications/AppInspector.h"
#include "screens/applications/AppTableModel.h"
#include "screens/applications/AppTexts.h"
#include "screens/common/Confirmation.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;

// The sort starts on Size; sortOrder_ defaults to descending, so every new pane shows the largest
// first.
UninstallerPane::UninstallerPane(ApplicationsModel& apps, QWidget* parent)
    : QWidget(parent), apps_(apps), inventory_(apps.inventory()), filter_(new QComboBox),
      search_(new QLineEdit), table_(new QTableView),
      rows_(new AppTableModel(apps.inventory(), this)),
      inspector_(new AppInspector(apps.inventory(), apps.removals())),
      sortColumn_(AppTableModel::size) {

    auto* left = new QWidget;
    left->setMinimumWidth(460);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::itemGap);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(space::paneMargin, space::itemGap, space::paneMargin, 0);
    // The picker's items are the filters' labels in filters() order, and text is mapped back
    // through filterNamed.
    for (const auto filter : ApplicationsModel::filters()) {
        filter_->addItem(ApplicationsModel::label(filter));
    }
    filter_->setFixedWidth(150);
    filter_->setCurrentText(ApplicationsModel::label(inventory_.filter()));
    connect(filter_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Text that names no filter leaves the inventory's filter unchanged.
        if (const auto filter = ApplicationsModel::filterNamed(text)) {
            inventory_.setFilter(*filter);
        }
    });
    connect(&inventory_, &ApplicationsInventory::filterChanged, this, [this] {
        // With signals blocked, setting the text does not emit currentTextChanged and call
        // setFilter again.
        const QSignalBlocker blocker(filter_);
        filter_->setCurrentText(ApplicationsModel::label(inventory_.filter()));
    });
    search_->setPlaceholderText(tr("Search"));
    search_->setAccessibleName(tr("Search applications"));
    search_->setClearButtonEnabled(true);
    search_->setText(inventory_.search());
    // textEdited fires only for user edits, so the setText calls below do not write back to the
    // inventory.
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { inventory_.setSearch(text); });
    connect(&inventory_, &ApplicationsInventory::searchChanged, this, [this] {
        // The comparison skips the echo of this field's own edit, because setText would reset the
        // cursor while the user types.
        if (search_->text() != inventory_.search()) {
            const QSignalBlocker blocker(search_);
            search_->setText(inventory_.search());
        }
    });
    controls->addWidget(filter_);
    controls->addWidget(search_, 1);
    column->addLayout(controls);

    table_->setModel(rows_);
    table_->setItemDelegateForColumn(AppTableModel::name, new AppNameDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrows move between its rows.
    table_->setTabKeyNavigation(false);
    table_->setAccessibleName(tr("Applications"));
    table_->setAlternatingRowColors(false);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->viewport()->setAutoFillBackground(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(40);
    QPalette clear = table_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    table_->setPalette(clear);
    auto* header = table_->horizontalHeader();
    header->setSectionResizeMode(AppTableModel::name, QHeaderView::Stretch);
    header->resizeSection(AppTableModel::lastOpened, 110);
    // Wide enough for "AppImage" and "Flatpak" on one line ("System package" wraps onto two).
    header->resizeSection(AppTableModel::source, 92);
    header->resizeSection(AppTableModel::size, 80);
    header->setMinimumSectionSize(70);
    header->setHighlightSections(false);
    // The indicator is set before sorting is enabled because enabling it sorts at once by the
    // current indicator, so the first sort is Size, descending.
    header->setSortIndicator(sortColumn_, sortOrder_);
    table_->setSortingEnabled(true);
    // Only Name and Size sort: a click on another header puts the indicator back.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this, header](int sorted, Qt::SortOrder order) {
                // For a column that may not sort, the stored column and order are restored with
                // the header's signals blocked, so this handler does not run again.
                if (!AppTableModel::sortable(sorted)) {
                    const QSignalBlocker blocker(header);
                    header->setSortIndicator(sortColumn_, sortOrder_);
                    return;
                }
                sortColumn_ = sorted;
                sortOrder_ = order;
            });
    column->addWidget(table_, 1);

    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const auto selected = table_->selectionModel()->selectedRows();
        if (selected.isEmpty()) {
            // An empty selection clears the focus; otherwise the application is focused by the
            // path the model gives for its row.
            apps_.focus(std::nullopt);
        } else {
            apps_.focus(selected.front().data(AppTableModel::pathRole).toByteArray().toStdString());
        }
    });
    // A reset drops the selection, so the focused row is selected again.
    connect(rows_, &QAbstractItemModel::modelReset, this, &UninstallerPane::showFocus);
    connect(&inventory_, &ApplicationsInventory::focusedAppChanged, this,
            &UninstallerPane::showFocus);
    connect(inspector_, &AppInspector::uninstallRequested, this,
            &UninstallerPane::confirmUninstall);

    inspector_->setMinimumWidth(280);
    inspector_->setMaximumWidth(380);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(inspector_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    split->setSizes({600, 320});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    showFocus();
}

void UninstallerPane::showFocus() {
    // Blocked so that selecting here does not emit selectionChanged and call apps_.focus again.
    const QSignalBlocker blocker(table_->selectionModel());
    const auto& focused = inventory_.focusedApp();
    // A focused application with no row, for example one filtered out, leaves the table with no
    // selection.
    const auto row = focused ? rows_->rowOf(*focused) : std::nullopt;
    table_->selectionModel()->clearSelection();
    if (row) {
        table_->selectionModel()->select(rows_->index(*row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The view gets no selection signal while the model's signals are blocked, so it is repainted
    // by hand.
    table_->viewport()->update();
}

void UninstallerPane::confirmUninstall() {
    const auto app = inventory_.focusedInstalledApp();
    // The callback may run after the pane is destroyed; the QPointer then reads null and nothing
    // is uninstalled.
    QPointer<UninstallerPane> pane(this);
    confirmation_ =
        openConfirmation(this, apptexts::uninstallQuestion(app ? &*app : nullptr), [pane] {
            if (pane) {
                pane->uninstall();
            }
        });
}

void UninstallerPane::uninstall() {
    // Reported by the application state: the pane may go before the removal ends.
    apps_.removals().uninstallFocused();
}

// This becomes null once the dialog is destroyed, because confirmation_ is a QPointer.
QMessageBox* UninstallerPane::confirmation() const {
    return confirmation_;
}

} // namespace brimvale
