/*
 * Builds the iCloud Downloads tab on the shared pane and results pages. The intro's run button
 * starts the cloud files scan. The results page, made by the factory handed to TabPane, lists the
 * files in a ClutterTable under a summary of their count and total size, recomputed whenever the
 * cloud files list changes.
 */
#include "clutter/ICloudPane.h"

#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterTexts.h"
#include "design/chrome/ModuleIntro.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"

#include <QVBoxLayout>

namespace brimvale {
namespace {

using Tab = ClutterModel::Tab;

} // namespace

// TabResults receives the rescan action, no extra header widget, the empty state and a table.
// content() returns that table, which the cast stores in table_.
ICloudResults::ICloudResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                             QWidget* parent)
    : TabResults(
          app, Tab::icloud, removals, [&app] { app.clutter().cloudFiles().scan(); }, nullptr,
          new EmptyResult(tr("No large downloaded files"),
                          tr("iCloud Drive isn't keeping large files on this computer.")),
          new ClutterTable(app.clutter(), {}, actions), parent),
      table_(static_cast<ClutterTable*>(content())) {
    connect(&app.clutter().cloudFiles(), &ClutterCloudFiles::listChanged, this,
            &ICloudResults::refreshFiles);
    // This runs once now so the page matches files found before it was built.
    refreshFiles();
}

void ICloudResults::refreshFiles() {
    const auto& files = app().clutter().cloudFiles().files();
    // Sizes are summed in 64 bits, so a total such as 3 GB plus 4 GB, beyond a 32-bit int, stays
    // exact.
    std::int64_t size = 0;
    for (const auto& file : files) {
        size += file.size;
    }
    const QString count = tr("%n file(s)", nullptr, static_cast<int>(files.size()));
    summary()->setText(tr("%1 · %2 stored on this computer").arg(count, cluttertexts::bytes(size)));
    setShowsEmpty(files.empty());
    // The table is refilled even when the list is empty, so rows from an earlier scan do not
    // linger behind the empty state.
    table_->setFiles(files);
}

// The intro is made here so the same object can be passed to TabPane as its page and also kept in
// intro_.
ICloudPane::ICloudPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                       QWidget* parent)
    : ICloudPane(app, removals, actions,
                 new ModuleIntro(QStringLiteral("icloud.and.arrow.down"), tr("iCloud Downloads"),
                                 tr("Files in iCloud Drive that are also stored on this computer. "
                                    "Removing the download frees space here; the file stays in "
                                    "iCloud."),
                                 {tr("Nothing is deleted from iCloud"),
                                  tr("Files download again when you open them")},
                                 tr("Find Downloaded Files")),
                 parent) {}

ICloudPane::ICloudPane(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                       ModuleIntro* intro, QWidget* parent)
    : TabPane(app, Tab::icloud,
              {intro, tr("Reading iCloud Drive"), false,
               [&app, &removals, actions] { return new ICloudResults(app, removals, actions); }},
              parent),
      intro_(intro) {
    connect(intro_, &ModuleIntro::run, this, [&app] { app.clutter().cloudFiles().scan(); });
}

ICloudResults* ICloudPane::results() const {
    return static_cast<ICloudResults*>(resultsPage());
}

} // namespace brimvale
