/*
 * Builds the Running Apps tab: a load summary, a sortable table of running applications, and an
 * action bar with the "Free Up RAM" button, its spinner and an explanatory footer.
 * RunningAppsTable holds the rows, and RunningAppShell paints three of its columns. After each
 * model reset, the pane puts a Quit button or a protected-app label into every row's quit column.
 * The RunningAppsMonitor drives it all: appsChanged refills the table, and the purge signals
 * refresh the button, spinner and footer. Sampling runs only while the pane is started, and a
 * force quit from the context menu is confirmed first.
 */
#include "screens/performance/RunningAppsPane.h"

#include "design/progress/BusySpinner.h"
#include "design/results/ActionBar.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "host/shell/AdminRunner.h"
#include "models/DisplayText.h"
#include "models/modules/RunningAppsMonitor.h"
#include "screens/common/AppIcons.h"
#include "screens/common/Confirmation.h"
#include "screens/common/ItemViews.h"
#include "screens/performance/RunningAppsHeader.h"
#include "screens/performance/RunningAppsTable.h"
#include "screens/performance/RunningAppsView.h"
#include "screens/performance/SystemLoadSummary.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// The room between the pane's sides and the figures and columns it shows.
constexpr int sideMargin = space::pageMargin;

// Paints the App, Memory and CPU cells; the quit column holds widgets of its own.
class RunningAppShell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every column reads the whole RunningAppStat through statRole and picks its field by column.
    // The quit column falls to default and paints nothing here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto app = index.data(RunningAppsTable::statRole).value<ferrow::RunningAppStat>();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Uses the same inset as the header, so each cell's content lines up under its title.
        const QRectF cell =
            QRectF(option.rect).adjusted(RunningAppsHeader::inset, 0, -RunningAppsHeader::inset, 0);
        const QColor ink = palette::primaryText.resolve();
        switch (index.column()) {
        case RunningAppsTable::appColumn: {
            qreal x = cell.left();
            // The 20-pixel icon is centered vertically, and the name starts 28 pixels in, after an
            // 8-pixel gap. With no bundle URL, the name starts at the cell's inset.
            if (app.bundleURL) {
                // The pixmap is requested at the device's pixel ratio so it matches the screen's
                // density.
                const QPixmap icon =
                    AppIcons::pixmap(AppIcons::ofEntry(*app.bundleURL), *app.bundleURL, 20,
                                     painter->device()->devicePixelRatioF());
                painter->drawPixmap(QRectF(x, cell.center().y() - 10, 20, 20), icon,
                                    QRectF(icon.rect()));
                x += 28;
            }
            const QRectF textBox(x, cell.top(), cell.right() - x, cell.height());
            const QFont nameFont = Fonts::system(type::body);
            const QFontMetricsF nameMetrics(nameFont);
            const QString name = nameMetrics.elidedText(QString::fromStdString(app.name),
                                                        Qt::ElideRight, textBox.width());
            painter->setFont(nameFont);
            painter->setPen(ink);
            // With two or more processes, the name and a "N processes" line are stacked as one
            // block centered in the cell. A single process shows the name alone, centered.
            if (app.processCount >= 2) {
                const QFont countFont = Fonts::system(type::footnote);
                const qreal height = nameMetrics.height() + QFontMetricsF(countFont).height();
                const qreal top = textBox.center().y() - height / 2;
                painter->drawText(QRectF(x, top, textBox.width(), nameMetrics.height()),
                                  Qt::AlignLeft | Qt::AlignVCenter, name);
                painter->setFont(countFont);
                painter->setPen(palette::secondaryForeground());
                painter->drawText(QRectF(x, top + nameMetrics.height(), textBox.width(),
                                         QFontMetricsF(countFont).height()),
                                  Qt::AlignLeft | Qt::AlignVCenter,
                                  QCoreApplication::translate("RunningAppsPane", "%1 processes")
                                      .arg(app.processCount));
            } else {
                painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, name);
            }
            break;
        }
        case RunningAppsTable::memoryColumn:
            painter->setFont(Fonts::monospacedDigits(type::body, QFont::DemiBold));
            painter->setPen(ink);
            painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, sizeText(app.memory));
            break;
        case RunningAppsTable::cpuColumn:
            painter->setFont(Fonts::monospacedDigits(type::body));
            // A share above half a core turns amber: 0.51 does, 0.5 does not.
            painter->setPen(app.cpu > 0.5 ? palette::amberText.resolve() : ink);
            painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                              RunningAppsTable::cpuText(app.cpu));
            break;
        default:
            break;
        }
        painter->restore();
    }

    // The 36-pixel height matches the default row size set on the vertical header in the
    // constructor.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {80, 36};
    }
};

} // namespace

RunningAppsPane::RunningAppsPane(RunningAppsMonitor& monitor, QWidget* parent)
    : QWidget(parent), monitor_(monitor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    summary_ = new SystemLoadSummary(monitor_, false, this);
    // The summary sits in its own holder so it gets side margins and a gap below it.
    auto* summaryHolder = new QWidget(this);
    auto* summaryMargins = new QVBoxLayout(summaryHolder);
    summaryMargins->setContentsMargins(sideMargin, 0, sideMargin, space::headerGap);
    summaryMargins->addWidget(summary_);
    column->addWidget(summaryHolder);

    table_ = new RunningAppsTable(this);
    auto* view = new RunningAppsView(table_, this);
    view->setAccessibleName(tr("Running applications"));
    view_ = view;
    // The delegate is parented to the view, so it lives as long as the view.
    view_->setItemDelegate(new RunningAppShell(view_));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setShowGrid(false);
    view_->setAlternatingRowColors(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(36);
    // Turning off viewport fill and giving the view a transparent style-sheet background let the
    // pane's background show through, as in the header.
    view_->viewport()->setAutoFillBackground(false);
    view_->setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    view_->setSortingEnabled(true);
    auto* header = view_->horizontalHeader();
    header->setSectionResizeMode(RunningAppsTable::appColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(RunningAppsTable::memoryColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(RunningAppsTable::cpuColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(RunningAppsTable::actionColumn, QHeaderView::Fixed);
    header->setMinimumSectionSize(60);
    header->resizeSection(RunningAppsTable::memoryColumn, 96);
    header->resizeSection(RunningAppsTable::cpuColumn, 70);
    header->resizeSection(RunningAppsTable::actionColumn, 80);
    // With sorting enabled, this starts the table sorted by memory, largest first.
    header->setSortIndicator(RunningAppsTable::memoryColumn, Qt::DescendingOrder);
    // The quit column does not sort: a click on it puts the indicator back.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this, header](int section, Qt::SortOrder) {
                if (section == RunningAppsTable::actionColumn) {
                    // The blocker keeps the restored indicator from emitting sortIndicatorChanged
                    // again, so this handler is not re-entered for the reset.
                    const QSignalBlocker blocker(header);
                    header->setSortIndicator(table_->sortColumn(), table_->sortOrder());
                }
            });
    // Icons come as their lookups end.
    connect(&AppIcons::shared(), &AppIcons::found, view_->viewport(),
            qOverload<>(&QWidget::update));
    // After each reset, every row gets a fresh quit-column widget, built from the row's
    // application as the table now holds it.
    connect(table_, &QAbstractItemModel::modelReset, this, [this] {
        for (int row = 0; row < table_->rowCount(); ++row) {
            const auto& app = table_->rows()[static_cast<std::size_t>(row)];
            // Made without a parent; setIndexWidget then hands it to the view.
            auto* holder = new QWidget();
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, space::smallGap, 0);
            line->addStretch(1);
            // A protected application gets a dimmed label instead of a button: "Always on" for the
            // com.apple.finder bundle ID and "This app" for any other.
            if (RunningAppsMonitor::isProtected(app)) {
                auto* label = new TextView(
                    app.bundleID == std::optional<std::string>("com.apple.finder") ? tr("Always on")
                                                                                   : tr("This app"),
                    holder);
                label->setTextFont(Fonts::system(type::caption));
                label->setColor(palette::primaryText);
                label->setOpacity(0.55);
                line->addWidget(label);
            } else {
                auto* quit = new SecondaryButton(tr("Quit"), holder);
                quit->setFont(Fonts::system(type::caption, QFont::Medium));
                quit->setAccessibleName(tr("Quit %1").arg(QString::fromStdString(app.name)));
                // The table is the one Tab stop of its rows: from the keyboard, the row's menu
                // quits.
                quit->setFocusPolicy(Qt::NoFocus);
                // The application is captured by value, so the button quits the one this row held
                // when the widget was built.
                connect(quit, &QAbstractButton::clicked, this,
                        [this, app] { monitor_.quit(app, false); });
                line->addWidget(quit);
            }
            view_->setIndexWidget(table_->index(row, RunningAppsTable::actionColumn), holder);
        }
    });
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The point is in viewport coordinates, which is why it is mapped through the viewport to
        // a global position. A point that is on no row gives no menu.
        if (auto menu = contextMenu(at)) {
            // release() passes ownership of the menu to popUpMenu.
            popUpMenu(menu.release(), view_->viewport()->mapToGlobal(at));
        }
    });
    // The view's own request names the row and passes its position through unchanged, with no
    // viewport mapping.
    connect(view, &RunningAppsView::menuRequested, this, [this](int row, const QPoint& where) {
        if (auto menu = contextMenuOfRow(row)) {
            popUpMenu(menu.release(), where);
        }
    });
    // The table's first and last contents line up with the figures above it.
    auto* tableHolder = new QWidget(this);
    auto* tableMargins = new QVBoxLayout(tableHolder);
    // The margins are the page margin minus the cell inset. Text in the first and last columns
    // therefore starts at the page margin, in line with the summary above.
    tableMargins->setContentsMargins(sideMargin - RunningAppsHeader::inset, 0,
                                     sideMargin - RunningAppsHeader::inset, 0);
    tableMargins->addWidget(view_);
    column->addWidget(tableHolder, 1);

    footer_ = new TextView(QString(), this);
    footer_->setWordWrap(true);
    // The footer wraps and is capped at 520 pixels wide, so a long message breaks into lines
    // inside the action bar.
    footer_->setMaximumTextWidth(520);
    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    spinner_ = new BusySpinner(16, actions);
    free_ = new PrimaryButton(tr("Free Up RAM"), false, actions);
    free_->setToolTip(
        tr("Frees the memory the system can free: its inactive file cache. Asks for your "
           "password."));
    actionRow->addWidget(spinner_);
    actionRow->addWidget(free_);
    // The click only asks the monitor to purge; the spinner, button and footer follow its signals.
    connect(free_, &QAbstractButton::clicked, this, [this] { monitor_.freeUpRAM(); });
    column->addWidget(new ActionBar(footer_, actions, this));

    // Shows the monitor's current state before any signal arrives.
    showApps();
    showFreeing();
    connect(&monitor_, &RunningAppsMonitor::appsChanged, this, &RunningAppsPane::showApps);
    connect(&monitor_, &RunningAppsMonitor::isFreeingRAMChanged, this,
            &RunningAppsPane::showFreeing);
    connect(&monitor_, &RunningAppsMonitor::lastFreedChanged, this, &RunningAppsPane::showFreeing);
}

// A pane destroyed while still started stops the monitor here, so each start made by this pane
// pairs with one stop.
RunningAppsPane::~RunningAppsPane() {
    if (started_) {
        monitor_.stop();
    }
}

// started_ keeps repeated show events from starting the monitor twice.
void RunningAppsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        monitor_.start();
    }
}

void RunningAppsPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (started_) {
        started_ = false;
        monitor_.stop();
    }
}

void RunningAppsPane::showApps() {
    table_->setApps(monitor_.apps());
}

void RunningAppsPane::showFreeing() {
    // When there is a last purge result, it replaces the default advice in the footer.
    footer_->setText(monitor_.lastFreed().value_or(
        tr("Quitting apps you don't need frees memory for good. “Free Up RAM” clears inactive "
           "cache; the system refills it as you work.")));
    spinner_->setVisible(monitor_.isFreeingRAM());
    free_->setEnabled(!monitor_.isFreeingRAM());
    // This must come after the setEnabled above. When the administrator prompt is unavailable, it
    // disables the button again, which setEnabled(!isFreeingRAM()) would otherwise undo.
    showPurgeReach();
}

void RunningAppsPane::showPurgeReach() {
    // Freeing memory runs as the administrator: without the prompt it is not offered.
    const auto reason = ferrow::AdminRunner::unavailableReason();
    // No reason means the prompt is available, so the button state set by showFreeing stands.
    if (!reason) {
        return;
    }
    free_->setEnabled(false);
    free_->setToolTip(QString::fromStdString(*reason));
    // A last result, when there is one, keeps its place in the footer; otherwise the reason
    // explains why the button is off.
    if (!monitor_.lastFreed()) {
        footer_->setText(QString::fromStdString(*reason));
    }
}

std::unique_ptr<QMenu> RunningAppsPane::contextMenu(QPoint viewportPoint) {
    const QModelIndex index = view_->indexAt(viewportPoint);
    // A point on no row gives an invalid index and so no menu.
    return index.isValid() ? contextMenuOfRow(index.row()) : nullptr;
}

std::unique_ptr<QMenu> RunningAppsPane::contextMenuOfRow(int row) {
    // Rejects rows outside the current table, such as -1.
    if (row < 0 || row >= table_->rowCount()) {
        return nullptr;
    }
    // The row supplies only the pid, and the application is looked up in the monitor's latest
    // list. The menu therefore acts on the current sample, and no menu is offered when the
    // application has gone or is protected.
    const pid_t pid = table_->rows()[static_cast<std::size_t>(row)].pid;
    const auto& apps = monitor_.apps();
    const auto found =
        std::ranges::find_if(apps, [pid](const auto& app) { return app.pid == pid; });
    if (found == apps.end() || RunningAppsMonitor::isProtected(*found)) {
        return nullptr;
    }
    const ferrow::RunningAppStat& app = *found;
    const QString name = QString::fromStdString(app.name);
    auto menu = std::make_unique<QMenu>(view_);
    // Both actions hold their own copy of the application, so they still work if the monitor's
    // list changes while the menu is open.
    menu->addAction(tr("Quit %1").arg(name), this, [this, app] { monitor_.quit(app, false); });
    // A force quit goes through a confirmation instead of quitting at once.
    menu->addAction(tr("Force Quit %1…").arg(name), this, [this, app] { confirmForceQuit(app); });
    return menu;
}

void RunningAppsPane::confirmForceQuit(const ferrow::RunningAppStat& app) {
    // target_ holds the application while the dialog is open, because the answer callback reads it
    // from there.
    target_ = app;
    // Runs once for either answer. Only a true answer forces the quit, and both answers clear
    // target_ and confirmation_.
    const auto answered = [this](bool force) {
        if (force && target_) {
            monitor_.quit(*target_, true);
        }
        target_.reset();
        confirmation_ = nullptr;
    };
    // The first callback passes true (force quit), the second passes false.
    confirmation_ = openConfirmation(
        this,
        {tr("Force quit %1?").arg(QString::fromStdString(app.name)),
         tr("Unsaved changes in the app will be lost."), tr("Force Quit")},
        [answered] { answered(true); }, [answered] { answered(false); });
}

} // namespace brimvale
