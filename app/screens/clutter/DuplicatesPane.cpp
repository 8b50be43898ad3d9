/*
 * Builds the Duplicates tab on the shared tab pane and results pages. The pane shows an intro with
 * a run button, a line naming the folders being compared, and a button to choose them; running
 * starts the duplicates scan. Its results page is made by a factory handed to TabPane. That page
 * holds a DuplicateList plus a summary of the set count and the bytes in extra copies, refreshed
 * whenever the duplicates list changes. Chosen folders go to setRoots, and the folder line follows
 * rootsChanged.
 */
#include "clutter/DuplicatesPane.h"

#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterTexts.h"
#include "clutter/DuplicateList.h"
#include "design/chrome/ModuleIntro.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

using Tab = ClutterModel::Tab;

// What the duplicate scan never compares: hidden files and folders, the folders apps keep their
// data in (cache, settings, data and state, Flatpak apps' data), the dependency folders of
// projects, and files smaller than the model's smallest.
QString skippedPoint() {
    // A free function has no tr, so the text is translated under the "DuplicatesPane" context,
    // keeping it with the class's own strings; the size limit comes from
    // ClutterDuplicates::minimumSize.
    return QCoreApplication::translate(
               "DuplicatesPane",
               "Hidden files, app data, dependency folders and files under %1 are skipped")
        .arg(sizeText(ClutterDuplicates::minimumSize));
}

} // namespace

// TabResults receives the rescan action, no extra header widget, the empty state and the list.
// content() hands that same list back, which is why the cast to DuplicateList holds.
DuplicatesResults::DuplicatesResults(AppModel& app, ClutterRemovals& removals,
                                     const FileActions& actions, QWidget* parent)
    : TabResults(
          app, Tab::duplicates, removals, [&app] { app.clutter().duplicates().scan(); }, nullptr,
          new EmptyResult(tr("No duplicates"), tr("Every file in these folders is unique.")),
          new DuplicateList(app.clutter(), actions), parent),
      list_(static_cast<DuplicateList*>(content())) {
    // The summary is tied to listChanged, then filled once now so it matches the sets present at
    // construction.
    connect(&app.clutter().duplicates(), &ClutterDuplicates::listChanged, this,
            &DuplicatesResults::refreshSets);
    refreshSets();
}

void DuplicatesResults::refreshSets() {
    const ClutterDuplicates& duplicates = app().clutter().duplicates();
    // The set count uses the plural form of "%n set(s)", and the size is the duplicates module's
    // total() in extra copies rather than the sum of every file.
    summary()->setText(
        tr("%1 · %2 in extra copies")
            .arg(tr("%n set(s)", nullptr, static_cast<int>(duplicates.sets().size())),
                 cluttertexts::bytes(duplicates.total())));
    // The "No duplicates" state replaces the list exactly when there are no sets.
    setShowsEmpty(duplicates.sets().empty());
}

// This is static because the delegating constructor calls it before the pane exists, to build the
// page TabPane needs.
DuplicatesPane::IntroParts DuplicatesPane::makeIntro() {
    IntroParts parts{new QWidget,
                     new ModuleIntro(QStringLiteral("doc.on.doc"), tr("Duplicate Files"),
                                     tr("Byte-identical copies in your home folder. The oldest "
                                        "copy of each set is kept."),
                                     {tr("Compared by size, then by content hash"), skippedPoint()},
                                     tr("Find Duplicates")),
                     new TextView, new SecondaryButton(tr("Choose Folders…"))};
    // The intro takes all spare height. Below it sits a centred row with the folder line and the
    // choose button, then the section spacing.
    auto* column = new QVBoxLayout(parts.page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(parts.intro, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(space::itemGap);
    row->addStretch(1);
    parts.folders->setTextFont(Fonts::system(type::callout));
    parts.folders->setColor(palette::ink2);
    parts.folders->setElideMode(Qt::ElideMiddle);
    // Long folder lists are cut in the middle and capped at 560 wide, so both ends of the text
    // stay visible.
    parts.folders->setMaximumTextWidth(560);
    row->addWidget(parts.folders, 0, Qt::AlignVCenter);
    row->addWidget(parts.choose, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(space::sectionSpace);
    return parts;
}

DuplicatesPane::DuplicatesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                               FolderChooser chooser, QWidget* parent)
    : DuplicatesPane(app, removals, actions, std::move(chooser), makeIntro(), parent) {}

// The factory copies actions but captures app and removals by reference, so those two must outlive
// every results page it creates.
DuplicatesPane::DuplicatesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                               FolderChooser chooser, IntroParts intro, QWidget* parent)
    : TabPane(
          app, Tab::duplicates,
          {intro.page, tr("Comparing files"), true,
           [&app, &removals, actions] { return new DuplicatesResults(app, removals, actions); }},
          parent),
      app_(app), chooser_(std::move(chooser)), intro_(intro.intro), folders_(intro.folders),
      choose_(intro.choose) {
    // The intro's run button and the results page's rescan both start the same scan.
    connect(intro_, &ModuleIntro::run, this, [this] { app_.clutter().duplicates().scan(); });
    connect(choose_, &QAbstractButton::clicked, this, &DuplicatesPane::chooseFolders);
    connect(&app_.clutter().duplicates(), &ClutterDuplicates::rootsChanged, this,
            &DuplicatesPane::refreshFolders);
    refreshFolders();
}

DuplicatesResults* DuplicatesPane::results() const {
    return static_cast<DuplicatesResults*>(resultsPage());
}

void DuplicatesPane::chooseFolders() {
    // The chooser returns at once and may answer after the pane is gone. The QPointer turns that
    // late answer into a no-op instead of calling setRoots for a dead pane.
    QPointer<DuplicatesPane> pane(this);
    ClutterDuplicates* duplicates = &app_.clutter().duplicates();
    chooser_(this, [pane, duplicates](std::vector<std::string> folders) {
        if (pane) {
            duplicates->setRoots(std::move(folders));
        }
    });
}

void DuplicatesPane::refreshFolders() {
    // This only redraws the folder line; choosing folders does not start a scan.
    folders_->setText(cluttertexts::foldersText(app_.clutter().duplicates().roots()));
}

} // namespace brimvale
