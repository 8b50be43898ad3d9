/*
 * Builds the Large & Old Files tab. The results page pairs a "Kind" picker with a table of the
 * large-files module's shown files and a count-and-size summary. The picker and the module's kind
 * filter are kept in step both ways, with index 0 meaning no filter and index k meaning allKinds[k
 * - 1]. The pane's intro text quotes the size and age limits from the preferences and is rewritten
 * whenever either setting changes.
 */
#include "clutter/LargeFilesPane.h"

#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterTable.h"
#include "clutter/ClutterTexts.h"
#include "design/chrome/ModuleIntro.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/Prefs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

using Tab = ClutterModel::Tab;

// The pop-up of kinds with its label, 180 wide in all.
QWidget* labelledPicker(QComboBox* picker) {
    // The label keeps its natural width and the picker takes the rest of the fixed 180.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::smallGap);
    auto* label = new TextView(QCoreApplication::translate("LargeFilesPane", "Kind"));
    label->setTextFont(Fonts::system(type::body));
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(picker, 1, Qt::AlignVCenter);
    box->setFixedWidth(180);
    return box;
}

} // namespace

// Delegates so the combo box exists before the base is built; labelledPicker can then wrap it for
// TabResults while kindPicker_ keeps the same pointer.
LargeFilesResults::LargeFilesResults(AppModel& app, ClutterRemovals& removals,
                                     const FileActions& actions, QWidget* parent)
    : LargeFilesResults(app, removals, actions, new QComboBox, parent) {}

LargeFilesResults::LargeFilesResults(AppModel& app, ClutterRemovals& removals,
                                     const FileActions& actions, QComboBox* kindPicker,
                                     QWidget* parent)
    : TabResults(
          app, Tab::large, removals, [&app] { app.clutter().largeFiles().scan(); },
          labelledPicker(kindPicker),
          new EmptyResult(tr("No large or old files"),
                          tr("Nothing over your limits in the home folder.")),
          new ClutterTable(app.clutter(), {}, actions), parent),
      kindPicker_(kindPicker), table_(static_cast<ClutterTable*>(content())) {
    ClutterLargeFiles& large = app.clutter().largeFiles();
    // Item order is "All kinds" at 0, then allKinds in order, so each kind sits one past its
    // position in allKinds.
    kindPicker_->addItem(tr("All kinds"));
    for (const auto kind : ferrow::ClutterFile::allKinds) {
        kindPicker_->addItem(cluttertexts::kindTitle(kind));
    }
    const auto filter = large.kindFilter();
    // The row is the kind's numeric value plus one, which matches the item order only while
    // allKinds lists the kinds in numeric order.
    kindPicker_->setCurrentIndex(filter ? static_cast<int>(*filter) + 1 : 0);
    // Fires only on a user choice. Index 0 clears the filter, and index 1 selects allKinds.at(0).
    connect(kindPicker_, &QComboBox::activated, this, [this](int index) {
        this->app().clutter().largeFiles().setKindFilter(
            index <= 0 ? std::nullopt
                       : std::optional(ferrow::ClutterFile::allKinds.at(
                             static_cast<std::size_t>(index - 1))));
    });

    connect(&large, &ClutterLargeFiles::listChanged, this, &LargeFilesResults::refreshFiles);
    connect(&large, &ClutterLargeFiles::kindFilterChanged, this, [this] {
        const auto kind = this->app().clutter().largeFiles().kindFilter();
        // The blocker keeps the picker's own signals quiet while it is moved to match a filter set
        // elsewhere; the table is then refreshed for the new filter.
        const QSignalBlocker blocker(kindPicker_);
        kindPicker_->setCurrentIndex(kind ? static_cast<int>(*kind) + 1 : 0);
        refreshFiles();
    });
    // This fills the table once for the filter and files present at construction.
    refreshFiles();
}

void LargeFilesResults::refreshFiles() {
    // Takes a copy of the filtered files so it can be totalled here and then moved into the table.
    std::vector<ferrow::ClutterFile> shown = app().clutter().largeFiles().shownFiles();
    std::int64_t size = 0;
    for (const auto& file : shown) {
        size += file.size;
    }
    const QString count = tr("%n file(s)", nullptr, static_cast<int>(shown.size()));
    // The summary counts only files that pass the kind filter, not every file the scan found.
    summary()->setText(tr("%1 · %2").arg(count, cluttertexts::bytes(size)));
    setShowsEmpty(shown.empty());
    table_->setFiles(std::move(shown));
}

// The intro's message is left empty here, because refreshIntro fills it from the preferences.
LargeFilesPane::LargeFilesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                               QWidget* parent)
    : LargeFilesPane(app, removals, actions,
                     new ModuleIntro(QStringLiteral("doc.badge.ellipsis"), tr("Large & Old Files"),
                                     QString(),
                                     {tr("Hidden app data folders are skipped"),
                                      tr("Change the limits in Settings")},
                                     tr("Find Large Files")),
                     parent) {}

LargeFilesPane::LargeFilesPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                               ModuleIntro* intro, QWidget* parent)
    : TabPane(
          app, Tab::large,
          {intro, tr("Looking for large files"), true,
           [&app, &removals, actions] { return new LargeFilesResults(app, removals, actions); }},
          parent),
      app_(app), intro_(intro) {
    connect(intro_, &ModuleIntro::run, this, [this] { app_.clutter().largeFiles().scan(); });
    // Only the two limit settings rewrite the intro; every other preference change is ignored.
    connect(&app_.prefs(), &Prefs::changed, this, [this](const QString& key) {
        if (key == setting::largeFileMB.name || key == setting::oldFileDays.name) {
            refreshIntro();
        }
    });
    // Fills the message once at construction, before any preference change arrives.
    refreshIntro();
}

LargeFilesResults* LargeFilesPane::results() const {
    return static_cast<LargeFilesResults*>(resultsPage());
}

void LargeFilesPane::refreshIntro() {
    const Prefs& prefs = app_.prefs();
    // Example: a 500 MB limit and 365 days give "Files over 500 MB, or not opened for 365 days, in
    // your home folder."
    intro_->messageView()->setText(
        tr("Files over %1 MB, or not opened for %2 days, in your home folder.")
            .arg(QString::number(prefs.value(setting::largeFileMB)),
                 QString::number(prefs.value(setting::oldFileDays))));
}

} // namespace brimvale
