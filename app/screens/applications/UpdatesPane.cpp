/*
 * Shows the update check in three stages in one stacked layout: an intro with a run button, a
 * scanning view with progress, and a result page. follow reads the phase on every phaseChanged and
 * updatesChanged signal and picks the page, building a fresh result page each time the phase is
 * done. The result page lists each found update with an icon, a name, a versions line and, when
 * there is a link, an Update button that opens it. A note on the applications that were not asked
 * goes above the list. With no updates, the empty result tells a check nobody answered apart from
 * one that found nothing.
 */
#include "screens/applications/UpdatesPane.h"

#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/ApplicationsInventory.h"
#include "models/modules/ApplicationsUpdates.h"
#include "screens/applications/AppTexts.h"
#include "screens/common/AppIcons.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>

#include <map>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Above and below each update's row.
constexpr int rowPadding = 3;

// The applications whose source could not be asked, one line a reason: "Not checked: no network
// connection (Ledger, Notes)."
QString notAsked(const std::vector<ferrow::UncheckedApp>& unchecked) {
    // The map gathers names under each reason, and order keeps the reasons in first-seen order,
    // which the map's own sorting would lose. For example, reasons a, b, a give "Not checked: a
    // (first, third)." and then b.
    std::map<std::string, QStringList> byReason;
    std::vector<std::string> order;
    for (const ferrow::UncheckedApp& app : unchecked) {
        auto& names = byReason[app.reason];
        // An empty name list means this reason appears for the first time.
        if (names.isEmpty()) {
            order.push_back(app.reason);
        }
        names.append(QString::fromStdString(app.app.name));
    }
    QStringList sentences;
    for (const std::string& reason : order) {
        sentences.append(
            QCoreApplication::translate("UpdatesPane", "Not checked: %1 (%2).")
                .arg(QString::fromStdString(reason), byReason[reason].join(QStringLiteral(", "))));
    }
    return sentences.join(QLatin1Char('\n'));
}

// The parts that say something, one a line.
QString joined(const QStringList& parts) {
    // Empty parts are dropped, so {"", "x"} gives "x" rather than a leading blank line.
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present.append(part);
        }
    }
    return present.join(QLatin1Char('\n'));
}

} // namespace

UpdatesPane::UpdatesPane(ApplicationsUpdates& updates, const ApplicationsInventory& inventory,
                         QWidget* parent)
    : QWidget(parent), updates_(updates), inventory_(inventory), pages_(new QStackedLayout(this)),
      intro_(new ModuleIntro(
          QStringLiteral("arrow.down.app"), tr("Updates"),
          tr("Checks Flatpak apps and apps with an update feed for newer versions."),
          {tr("Asks the Flatpak remotes and each developer's update feed"),
           tr("System packages are updated by the system's package manager")},
          tr("Check for Updates"))),
      scanning_(new ScanningView(tr("Checking for updates"))) {
    pages_->addWidget(intro_);
    pages_->addWidget(scanning_);
    // The check runs on the inventory's applications as they are at the moment of the click.
    connect(intro_, &ModuleIntro::run, this, [this] { updates_.check(inventory_.apps()); });
    connect(&updates_, &ApplicationsUpdates::phaseChanged, this, &UpdatesPane::follow);
    connect(&updates_, &ApplicationsUpdates::updatesChanged, this, &UpdatesPane::follow);
    follow();
}

QWidget* UpdatesPane::currentPage() const {
    return pages_->currentWidget();
}

void UpdatesPane::follow() {
    const Phase& phase = updates_.phase();
    if (phase.isScanning()) {
        scanning_->setProgress(phase.progress());
        pages_->setCurrentWidget(scanning_);
        return;
    }
    // Any phase that is neither scanning nor done shows the intro.
    if (!phase.isDone()) {
        pages_->setCurrentWidget(intro_);
        return;
    }
    // Each done update replaces the previous result page; the old page is taken out of the stack
    // and deleted later.
    if (result_ != nullptr) {
        pages_->removeWidget(result_);
        result_->deleteLater();
    }
    result_ = resultPage();
    pages_->addWidget(result_);
    pages_->setCurrentWidget(result_);
}

QWidget* UpdatesPane::resultPage() {
    const auto& updates = updates_.updates();
    // What could not be asked (offline, flatpak missing, a failing listing or feed), then what is
    // never asked here (packages, apps without a feed).
    const QString unasked =
        joined({notAsked(updates_.uncheckedApps()), apptexts::notChecked(inventory_.apps())});
    if (updates.empty()) {
        // Nothing asked answered: saying "no updates" would claim what was never checked.
        if (updates_.checkedApps() == 0) {
            return new EmptyResult(EmptyResult::Kind::failure, tr("Not checked"),
                                   unasked.isEmpty() ? tr("No app here has an update source.")
                                                     : unasked);
        }
        return new EmptyResult(tr("No updates found"),
                               joined({tr("No newer versions in the Flatpak remotes or the update "
                                          "feeds that answered."),
                                       unasked}));
    }
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(space::barMargin, space::groupGap, space::barMargin,
                               space::groupGap);
    column->setSpacing(space::smallGap);
    // The note appears above the rows only when some application was not asked.
    if (!unasked.isEmpty()) {
        auto* note = new TextView(unasked);
        note->setTextFont(Fonts::system(type::caption));
        note->setColor(palette::ink2);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    for (const auto& update : updates) {
        auto* row = new QWidget;
        row->setObjectName(QString::fromStdString(update.app.url));
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, rowPadding, 0, rowPadding);
        box->setSpacing(space::rowGap);
        box->addWidget(
            new AppIcon([app = update.app] { return AppIcons::of(app); }, update.app.url, 28));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(space::hairline);
        auto* name = new TextView(QString::fromStdString(update.app.name));
        name->setTextFont(Fonts::system(type::body, QFont::Medium));
        lines->addWidget(name);
        auto* versions = new TextView(apptexts::updateLine(update));
        versions->setTextFont(Fonts::system(type::caption));
        versions->setColor(palette::ink2);
        lines->addWidget(versions);
        box->addLayout(lines, 1);
        // Only an update with a link gets a button, and a click opens that link with the desktop's
        // handler.
        if (update.link) {
            auto* open = new SecondaryButton(tr("Update"));
            connect(open, &QAbstractButton::clicked, this, [link = *update.link] {
                QDesktopServices::openUrl(QUrl(QString::fromStdString(link)));
            });
            box->addWidget(open);
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    auto* scroll = clearScroll(rows);
    return scroll;
}

} // namespace brimvale
