/*
 * Builds the inspector's widgets once in the constructor (identity, files, actions) and afterwards
 * only updates them through four show methods queued from model signals. showApp decides what is
 * visible for the focused application, sets removable_ and unreachable_, and then calls showFiles
 * and showWork. showFiles rebuilds the rows, and the ListedItems that Check All works on, only
 * when the leftover list differs, and it always ends in showSelection. removable_ and unreachable_
 * gate the buttons and the spinner, both in showWork and in the accessors the header exposes.
 */
#include "screens/applications/AppInspector.h"

#include "core/Sum.h"
#include "design/progress/BusySpinner.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "host/shell/AdminRunner.h"
#include "models/modules/ApplicationsInventory.h"
#include "models/modules/ApplicationsRemovals.h"
#include "platform/desktop/DesktopServices.h"
#include "screens/applications/AppTexts.h"
#include "screens/applications/LeftoverRows.h"
#include "screens/common/AppIcons.h"
#include "screens/common/ListedItems.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Makes a parentless TextView in the system font at the given size and weight. The layouts it
// joins reparent it to details_.
TextView* text(const QString& value, qreal size, QFont::Weight weight = QFont::Normal,
               std::optional<ColorPair> color = std::nullopt) {
    auto* view = new TextView(value);
    view->setTextFont(Fonts::system(size, weight));
    view->setColor(color);
    return view;
}

// The "lock" symbol at a text's size.
class LockMark : public QWidget {
public:
    LockMark() { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Paints the "lock" symbol over the whole 14-by-14 widget in the secondary ink.
        Symbols::paint(painter, QRectF(rect()), QStringLiteral("lock"), palette::ink2.resolve());
    }
};

} // namespace

// empty_ and details_ share one layout, and showApp shows exactly one of them. listed_ starts as
// an empty ListedItems, so showSelection and the Check All slots can dereference it before any
// files arrive.
AppInspector::AppInspector(const ApplicationsInventory& inventory, ApplicationsRemovals& removals,
                           QWidget* parent)
    : QWidget(parent), inventory_(inventory), removals_(removals),
      empty_(new EmptyResult(tr("Select an app"),
                             tr("See its size, the files it created, and uninstall it."), this)),
      details_(new QWidget(this)), listed_(std::make_unique<ListedItems>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(empty_);
    layout->addWidget(details_);

    column_ = new QVBoxLayout(details_);
    column_->setContentsMargins(space::paneMargin, space::paneMargin, space::paneMargin,
                                space::paneMargin);
    column_->setSpacing(space::groupGap);
    makeIdentity(column_);
    makeFiles(column_);
    makeActions(column_);

    // Queued connections run each show method from the event loop after the emitting call returns.
    // An update therefore sees the model after its change is finished and never runs inside the
    // model's own call.
    const auto later = Qt::QueuedConnection;
    connect(&inventory_, &ApplicationsInventory::focusedAppChanged, this, &AppInspector::showApp,
            later);
    connect(&inventory_, &ApplicationsInventory::appsChanged, this, &AppInspector::showApp, later);
    connect(&removals_, &ApplicationsRemovals::leftoversChanged, this, &AppInspector::showFiles,
            later);
    connect(&removals_, &ApplicationsRemovals::loadingLeftoversChanged, this,
            &AppInspector::showFiles, later);
    connect(&removals_, &ApplicationsRemovals::leftoverSelectionChanged, this,
            &AppInspector::showSelection, later);
    connect(&removals_, &ApplicationsRemovals::isWorkingChanged, this, &AppInspector::showWork,
            later);
    connect(&removals_, &ApplicationsRemovals::isResettingChanged, this, &AppInspector::showWork,
            later);
    // Called directly so the first paint already reflects the current focus.
    showApp();
}

AppInspector::~AppInspector() = default;

void AppInspector::makeIdentity(QBoxLayout* column) {
    auto* identity = new QHBoxLayout;
    identity->setSpacing(space::groupGap);
    // Kept so showApp can insert the icon at index 0 of the row the first time there is an
    // application to show.
    identityRow_ = identity; // the icon goes first once there is an application to show
    auto* names = new QVBoxLayout;
    names->setSpacing(space::lineGap);
    name_ = text(QString(), type::stateTitle, QFont::DemiBold);
    names->addWidget(name_);
    identity_ = text(QString(), type::caption, QFont::Normal, palette::ink2);
    identity_->setElideMode(Qt::ElideRight);
    names->addWidget(identity_);
    // Stretch 1 lets the names take the remaining width, where the identity line elides on the
    // right.
    identity->addLayout(names, 1);
    column->addLayout(identity);

    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(space::groupGap);
    figures->setVerticalSpacing(space::labelGap);
    // Puts each label in column 0 and its value, left-aligned and in the callout font, in column
    // 1.
    const auto figure = [&](int row, const QString& label, QWidget* value) {
        figures->addWidget(text(label, type::callout, QFont::Normal, palette::ink2), row, 0);
        value->setFont(Fonts::system(type::callout));
        figures->addWidget(value, row, 1, Qt::AlignLeft);
    };
    appSize_ = new SizeText(0, QFont::DemiBold);
    dataSize_ = new SizeText(0, QFont::DemiBold);
    lastOpened_ = text(QString(), type::callout);
    figure(0, tr("App"), appSize_);
    figure(1, tr("Data"), dataSize_);
    figure(2, tr("Last opened"), lastOpened_);
    // The empty column 2 takes the extra width, so each value stays beside its label instead of
    // spreading across the pane.
    figures->setColumnStretch(2, 1);
    column->addLayout(figures);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    column->addWidget(rule);
}

void AppInspector::makeFiles(QBoxLayout* column) {
    // The title on a line of its own, so that the narrow inspector never elides it; Check All
    // and Uncheck All below it, over the files listed now.
    auto* header = new QVBoxLayout;
    header->setSpacing(space::smallGap);
    header->addWidget(text(tr("Files this app created"), type::callout, QFont::DemiBold));
    checkAll_ = new CheckAllPair;
    // Both buttons build a new selection from listed_, which holds the files shown now, and store
    // it through removals_. Its leftoverSelectionChanged then redraws the boxes and counts through
    // showSelection.
    connect(checkAll_, &CheckAllPair::checkAllRequested, this, [this] {
        removals_.setLeftoverSelection(listed_->withCheckable(removals_.leftoverSelection()));
    });
    connect(checkAll_, &CheckAllPair::uncheckAllRequested, this, [this] {
        removals_.setLeftoverSelection(listed_->withoutClearing(removals_.leftoverSelection()));
    });
    header->addWidget(checkAll_, 0, Qt::AlignLeft);
    column->addLayout(header);

    loading_ = new BusySpinner(16);
    column->addWidget(loading_);

    rows_ = new LeftoverRows;
    connect(rows_, &LeftoverRows::checkToggled, this, [this](const std::string& path, bool on) {
        // Works on a copy of the selection. Inserting a path already present, or erasing one that
        // is absent, leaves it unchanged before it is stored back.
        auto selection = removals_.leftoverSelection();
        if (on) {
            selection.insert(path);
        } else {
            selection.erase(path);
        }
        removals_.setLeftoverSelection(std::move(selection));
    });
    connect(rows_, &LeftoverRows::revealRequested, this,
            [this](const std::string& path) { removals_.reveal(path); });
    // The rows scroll inside clearScroll, which gets the column's stretch while it is visible.
    scroll_ = clearScroll(rows_);
    column->addWidget(scroll_, 1);

    noFiles_ = text(tr("No app data, settings, cache or state found."), type::callout,
                    QFont::Normal, palette::ink2);
    column->addWidget(noFiles_);
    // Records the index the stretch is about to take, which is the count before adding it. With N
    // items already in the column, the stretch lands at index N.
    filler_ = column->count();
    column->addStretch(0);
}

void AppInspector::makeActions(QBoxLayout* column) {
    auto* actions = new QHBoxLayout;
    reset_ = new SecondaryButton(tr("Reset App"));
    reset_->setToolTip(tr("Remove the selected data but keep the app"));
    // Reset App removes only the selected leftovers and keeps the application.
    connect(reset_, &QAbstractButton::clicked, this, [this] { removals_.removeLeftoversOnly(); });
    actions->addWidget(reset_);
    actions->addStretch(1);
    working_ = new BusySpinner(16);
    actions->addWidget(working_);
    uninstall_ = new PrimaryButton(tr("Uninstall"), true);
    // Uninstall does no work here; it re-emits uninstallRequested for the pane to confirm.
    connect(uninstall_, &QAbstractButton::clicked, this, &AppInspector::uninstallRequested);
    actions->addWidget(uninstall_);
    column->addLayout(actions);

    // Shown when the application's tool runs as the administrator and the prompt is missing.
    administratorNote_ = text(QString(), type::callout, QFont::Normal, palette::discard);
    administratorNote_->setWordWrap(true);
    column->addWidget(administratorNote_);

    auto* protectedRow = new QHBoxLayout;
    protectedRow->setSpacing(space::smallGap);
    lock_ = new LockMark;
    protectedRow->addWidget(lock_);
    protectedText_ = text(QString(), 12, QFont::Normal, palette::ink2);
    protectedRow->addWidget(protectedText_);
    protectedRow->addStretch(1);
    column->addLayout(protectedRow);
}

void AppInspector::keepTabOrder() {
    // New rows join the end of the window's focus chain; Tab goes from Uncheck All through the
    // files to Reset App, as the column reads.
    QWidget* before = checkAll_->uncheckAllButton();
    // Moves each box right after the previous one, starting from Uncheck All. With no rows, the
    // loop changes nothing.
    for (QCheckBox* check : rows_->checkBoxes()) {
        QWidget::setTabOrder(before, check);
        before = check;
    }
}

CheckAllPair* AppInspector::checkAllButtons() const {
    // Null while no application is shown (details_ hidden) or while the list is empty (the pair
    // hidden by showFiles).
    return details_->isHidden() || checkAll_->isHidden() ? nullptr : checkAll_;
}

BusySpinner* AppInspector::workingSpinner() const {
    // Null for protected applications, and also whenever showWork has hidden the spinner.
    return removable_ && !working_->isHidden() ? working_ : nullptr;
}

void AppInspector::showApp() {
    const auto app = inventory_.focusedInstalledApp();
    empty_->setVisible(!app);
    details_->setVisible(app.has_value());
    // Recomputed on every call. No application, or one that is not removable, gives false.
    removable_ = app && app->isRemovable();
    // Cleared first so a reason found for the previous application does not carry over.
    unreachable_.reset();
    if (!app) {
        return;
    }
    // The lambda captures its own copy of the application, so the icon can ask for its look again
    // later, for example after a lookup ends.
    const AppIcon::Look look = [focused = *app] { return AppIcons::of(focused); };
    // The icon is made and inserted once, for the first application shown. Later applications only
    // swap its look and path.
    if (icon_ == nullptr) {
        icon_ = new AppIcon(look, app->url, 48);
        identityRow_->insertWidget(0, icon_);
    } else {
        icon_->setIcon(look, app->url);
    }
    name_->setText(QString::fromStdString(app->name));
    identity_->setText(apptexts::identity(*app));
    appSize_->setBytes(app->size);
    lastOpened_->setText(apptexts::lastOpened(*app, std::chrono::system_clock::now()));

    if (removable_ && app->isRemovedByAdministrator()) {
        // Its tool runs as the administrator: without the prompt, Uninstall is not offered.
        unreachable_ = ferrow::AdminRunner::unavailableReason();
    }
    // This runs after the administrator check, so for a user Flatpak whatever
    // desktopServices().flatpak holds, even none, replaces any earlier reason.
    if (removable_ && app->origin == ferrow::InstalledApp::Origin::flatpakUser) {
        // Asked off the GUI thread when the application state was made.
        unreachable_ = ferrow::platform::desktopServices().flatpak;
    }
    // Protected applications lose both buttons and show the lock row instead.
    reset_->setVisible(removable_);
    uninstall_->setVisible(removable_);
    uninstall_->setToolTip(unreachable_ ? QString::fromStdString(*unreachable_) : QString());
    administratorNote_->setText(unreachable_ ? QString::fromStdString(*unreachable_) : QString());
    administratorNote_->setVisible(unreachable_.has_value());
    lock_->setVisible(!removable_);
    protectedText_->setVisible(!removable_);
    // Falls back to the generic text when the inventory gives no reason.
    protectedText_->setText(
        app->protectedBecause.empty()
            ? tr("Protected by the system")
            : tr("Protected: %1").arg(QString::fromStdString(app->protectedBecause)));
    // Both are rerun because removable_ and unreachable_, which they read, have just changed.
    showFiles();
    showWork();
}

void AppInspector::showFiles() {
    const auto& model = removals_;
    const auto& files = model.leftovers();
    // The data size totals every leftover the model holds, and it is recomputed even while loading
    // or when the list is unchanged.
    dataSize_->setBytes(ferrow::sum(files, [](const ferrow::Leftover& file) { return file.size; }));
    // Comparing with the rows' current list skips the rebuild when only the loading flag or
    // something else changed.
    if (files != rows_->files()) {
        // A file removed or changed changes its row alone; a new list starts at its top.
        const KeyedRows::Change change = rows_->setFiles(files);
        // Check All and Uncheck All work on the files listed now, viewed in the rows' own copy.
        auto listed = std::make_unique<ListedItems>();
        // The list is copied once into shared storage that listed holds, so the entries it adds
        // stay alive as long as listed_ does.
        const auto held = std::make_shared<const std::vector<ferrow::Leftover>>(files);
        listed->hold(held);
        for (const auto& file : *held) {
            listed->add(file.url, {.size = file.size});
        }
        // listed_ is replaced whole, even when setFiles changed only some rows.
        listed_ = std::move(listed);
        // Tab order is rebuilt only when setFiles reports changed rows.
        if (change.rowsChanged()) {
            keepTabOrder();
        }
        if (change.anew()) {
            scroll_->verticalScrollBar()->setValue(0);
        }
    }
    // While loading, only the spinner shows. Afterwards the scroll area shows if there are files,
    // or the "No app data" text if there are none.
    checkAll_->setVisible(!files.empty());
    const bool loading = model.loadingLeftovers();
    loading_->setVisible(loading);
    scroll_->setVisible(!loading && !files.empty());
    noFiles_->setVisible(!loading && files.empty());
    // The scroll area gets stretch 1 only while visible. Otherwise the filler below takes it,
    // keeping the column's items at the top. For example, loading with 3 files gives scroll 0 and
    // filler 1.
    column_->setStretchFactor(scroll_, scroll_->isHidden() ? 0 : 1);
    column_->setStretch(filler_, files.empty() || loading ? 1 : 0);
    // Run every time, because listed_ may be new and the counts depend on it.
    showSelection();
}

void AppInspector::showSelection() {
    const auto& model = removals_;
    rows_->setSelection(model.leftoverSelection());
    // Counts come from listed_'s totals for the selection, so selected paths that are not listed
    // now do not count.
    checkAll_->setCounts(listed_->totals(model.leftoverSelection()).counts);
    // Reset App needs a non-empty selection and no reset in progress. showWork applies the same
    // rule because either signal can change it.
    reset_->setEnabled(!model.leftoverSelection().empty() && !model.isResetting());
}

void AppInspector::showWork() {
    const auto& model = removals_;
    reset_->setEnabled(!model.leftoverSelection().empty() && !model.isResetting());
    // The spinner shows only for removable applications, and only while the model is working.
    working_->setVisible(removable_ && model.isWorking());
    // Uninstall is disabled while any work runs or while a reason keeps it unreachable.
    uninstall_->setEnabled(!model.isWorking() && !unreachable_);
}

} // namespace brimvale
