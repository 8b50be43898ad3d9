#include "clutter/ICloudPane.h"

#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterTexts.h"
#include "design/chrome/ModuleIntro.h"
#include "design/results/EmptyResult.h"
#include "design/style/Fonts.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace brimvale {
namespace {

using Tab = ClutterModel::Tab;

} // namespace

ICloudResults::ICloudResults(AppModel& app, ClutterRemovals& removals, const FileActions& actions,
                             QWidget* parent)
    : QWidget(parent), app_(app), summary_(new TextView) {
    ClutterModel& clutter = app_.clutter();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    summary_->setTextFont(Fonts::system(12));
    summary_->setColor(palette::ink2);
    root->addWidget(resultsToolbar(
        {summary_}, [&clutter] { clutter.scanICloud(); }, &scanAgain_));

    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    empty_ = new EmptyResult(tr("No large downloaded files"),
                             tr("iCloud Drive isn't keeping large files on this computer."));
    body_->addWidget(empty_);
    table_ = new ClutterTable(clutter, {}, actions);
    body_->addWidget(table_);
    root->addWidget(body, 1);

    actionBar_ = new ClutterActionBar(app_, Tab::icloud, removals);
    root->addWidget(actionBar_);

    connect(&clutter, &ClutterModel::icloudFilesChanged, this, &ICloudResults::refreshFiles);
    refreshFiles();
}

bool ICloudResults::showsEmpty() const {
    return body_->currentWidget() == empty_;
}

void ICloudResults::refreshFiles() {
    const auto& files = app_.clutter().icloudFiles();
    std::int64_t size = 0;
    for (const auto& file : files) {
        size += file.size;
    }
    summary_->setText(tr("%1 files · ").arg(files.size()) + cluttertexts::bytes(size) +
                      tr(" stored on this computer"));
    body_->setCurrentWidget(files.empty() ? static_cast<QWidget*>(empty_) : table_);
    table_->setFiles(files);
}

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
    connect(intro_, &ModuleIntro::run, this, [&app] { app.clutter().scanICloud(); });
}

ICloudResults* ICloudPane::results() const {
    return static_cast<ICloudResults*>(resultsPage());
}

} // namespace brimvale
