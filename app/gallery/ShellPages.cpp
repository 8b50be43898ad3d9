// The shell's pages: the main window's content, the toast, the history sheet and the onboarding
// sheet, over a state of fixed figures (no real disk, settings or history is read).
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "shell/sheets/HistorySheet.h"
#include "shell/sheets/OnboardingSheet.h"
#include "shell/sheets/SkippedSheet.h"
#include "shell/toast/ToastView.h"
#include "shell/window/RootView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <chrono>

namespace brimvale::gallery {
namespace {

using namespace std::chrono_literals;

// A history of three removals; nothing is ever moved.
class FixedTrash final : public TrashEngine {
public:
    // Reports no Trash summary, empties and moves nothing, and puts nothing back.
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token) override { return {}; }
    Result<ferrow::CleanOutcome> empty() override { return ferrow::CleanOutcome{}; }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>&,
                               const std::string&) override {
        return {};
    }
    int putBack(const std::string&) override { return 0; }
    // Three records, newest first. The first holds 1.62 GB and 0.31 GB, the 1.93 GB and two items
    // the main window's toast names, under the same id.
    std::vector<ferrow::CleanRecord> history() override {
        // Builds a system-clock time from a calendar date plus hours and minutes.
        const auto at = [](int year, int month, int day, int hour, int minute) {
            return std::chrono::sys_days(std::chrono::year(year) / month / day) +
                   std::chrono::hours(hour) + std::chrono::minutes(minute);
        };
        return {
            {"3F2504E0-4F89-41D3-9A0C-0305E82C3301",
             at(2025, 3, 14, 16, 5),
             "Smart Scan cleanup",
             {{"/home/al/.cache/a", "/home/al/.local/share/Trash/files/a", 1'620'000'000},
              {"/home/al/.cache/b", "/home/al/.local/share/Trash/files/b", 310'000'000}}},
            {"3F2504E0-4F89-41D3-9A0C-0305E82C3302",
             at(2025, 3, 12, 9, 41),
             "Space Lens",
             {{"/home/al/Videos/old.mov", "/home/al/.local/share/Trash/files/old.mov",
               4'200'000'000}}},
            {"3F2504E0-4F89-41D3-9A0C-0305E82C3303",
             at(2025, 2, 27, 18, 12),
             "Emptied the Trash",
             {{"/home/al/.local/share/Trash/files/x", std::nullopt, 820'000'000}}},
        };
    }
    // The made-up files are nowhere: the records say where they are.
    RecordStanding standing(const ferrow::CleanRecord& record) override {
        // Standing comes from the record alone; no file is looked at.
        return record.canPutBack() ? RecordStanding::inTrash : RecordStanding::deleted;
    }
};

// The shared state of the shell pages, over settings in a temporary folder. The engines are made
// on every call, but only the first call's reach the model, which is built once; later calls
// change only the onboarded setting.
AppModel& galleryModel(bool onboarded) {
    static QTemporaryDir folder;
    static Prefs prefs(std::make_unique<QSettings>(folder.filePath(QStringLiteral("gallery.ini")),
                                                   QSettings::IniFormat));
    // Written on each call, the first time before the model exists.
    prefs.set(setting::onboarded, onboarded);
    EngineServices engines = EngineServices::standard();
    engines.system = std::make_shared<FixedSystemEngine>(494'384'795'648, 211'910'000'000);
    engines.trash = std::make_shared<FixedTrash>();
    // Lives as long as the process: its work ends with the application, before statics go.
    static AppModel* model = new AppModel(AppModel::Setup{engines, &prefs, nullptr, {}});
    // The pictures show what the probe of readable folders found, not its wait.
    if (!model->unreadableFolders()) {
        // Waits for the probe only while unreadableFolders() holds nothing, so a page is drawn
        // with what the probe found.
        waitFor(model->refreshReadability());
    }
    return *model;
}

// A sheet drawn as a plain widget inside the page.
template <typename Sheet> std::unique_ptr<QWidget> sheetPage(bool load) {
    // Every sheet page uses the onboarded state.
    auto sheet = std::make_unique<Sheet>(galleryModel(true));
    // As a plain widget the sheet lays out inside the page instead of opening as a window of its
    // own.
    sheet->setWindowFlags(Qt::Widget);
    // Only HistorySheet is loaded. For any other sheet this branch is not compiled and load is
    // ignored.
    if constexpr (std::is_same_v<Sheet, HistorySheet>) {
        if (load) {
            const QFuture<void> shown = sheet->reload();
            // Runs events in 10 ms slices until the reload is done, so the records are in before
            // the page is drawn. Without load the sheet stays unloaded, which gives the empty
            // history page.
            while (!shown.isFinished()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
        }
    }
    return sheet;
}

} // namespace

void addShellPages(Registry& registry) {
    registry.addWindow(
        {QStringLiteral("shell-main-window"),
         {1180, 760},
         [] {
             // The main window on Cleanup with a success toast whose id is the first history
             // record's.
             AppModel& model = galleryModel(true);
             model.setSelection(Module::cleanup);
             model.setToast(Toast::make(QStringLiteral("Moved 1.93 GB to the Trash · 2 items"),
                                        QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301")));
             return std::make_unique<RootView>(model);
         },
         Module::cleanup});
    // A failure's toast names what stayed and why: wider than the window, it wraps.
    registry.addWindow(
        {QStringLiteral("shell-error-toast"),
         {1180, 760},
         [] {
             AppModel& model = galleryModel(true);
             model.setSelection(Module::cleanup);
             // A failure toast with no record id.
             model.setToast(Toast::make(
                 QStringLiteral("Nothing was removed. ~/.cache/mozilla/firefox/default-release: "
                                "permission denied; ~/Downloads/debian-12.4.0-amd64-netinst.iso: "
                                "in use by another program"),
                 std::nullopt, true));
             return std::make_unique<RootView>(model);
         },
         Module::cleanup});
    registry.add({QStringLiteral("shell-toast"), {560, 160}, [] {
                      AppModel& model = galleryModel(true);
                      model.setToast(Toast::make(QStringLiteral("Couldn't remove 2 items"),
                                                 std::nullopt, true));
                      // The host owns the toast view as its Qt child and is returned with it.
                      auto host = std::make_unique<QWidget>();
                      auto* toast = new ToastView(model, host.get());
                      toast->show();
                      // Width 528 is the page's 560 less the backdrop's 16-pixel margin on each
                      // side. Height starts from 128, the 160 less those margins, and adds
                      // bottomDistance less 20.
                      toast->placeIn(QRect(0, 0, 528, 128 + ToastView::bottomDistance - 20));
                      return host;
                  }});
    registry.add(
        {QStringLiteral("shell-toast-skipped"), {640, 160}, [] {
             AppModel& model = galleryModel(true);
             Toast toast = Toast::make(
                 QStringLiteral("Moved 1.2 GB to the Trash \u00B7 41 items \u00B7 2 skipped"),
                 QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
             // Two skipped entries with empty reasons, matching the 2 skipped label and message.
             toast.skippedLabel = QStringLiteral("2 skipped");
             toast.skipped = {{QStringLiteral("~/Music/Locked/a.mp3"), QString()},
                              {QStringLiteral("~/Music/Locked/b.mp3"), QString()}};
             model.setToast(toast);
             auto host = std::make_unique<QWidget>();
             auto* view = new ToastView(model, host.get());
             view->show();
             // 608 is the page's 640 less 32 of margins, as for the plain toast.
             view->placeIn(QRect(0, 0, 608, 128 + ToastView::bottomDistance - 20));
             return host;
         }});
    registry.add({QStringLiteral("shell-skipped"), {652, 392}, [] {
                      const QString locked = QStringLiteral(
                          "Permission denied: your user may not change ~/Music/Locked, the folder "
                          "that holds it.");
                      // Two files share one reason; the folder has its own.
                      auto sheet = std::make_unique<SkippedSheet>(std::vector<SkippedItem>{
                          {QStringLiteral("~/Music/Locked/a.mp3"), locked},
                          {QStringLiteral("~/Music/Locked/b.mp3"), locked},
                          {QStringLiteral("~/Music/Shared"),
                           QStringLiteral("Permission denied: ~/Music/Shared is read-only, and a "
                                          "folder moves only when your user may change it.")}});
                      // Drawn inside the page instead of as a window, as sheetPage does.
                      sheet->setWindowFlags(Qt::Widget);
                      return std::unique_ptr<QWidget>(std::move(sheet));
                  }});
    registry.add({QStringLiteral("shell-history"), {652, 492}, [] {
                      // History with its three records read in.
                      return sheetPage<HistorySheet>(true);
                  }});
    registry.add({QStringLiteral("shell-history-empty"), {652, 492}, [] {
                      return sheetPage<HistorySheet>(false);
                  }});
    registry.add({QStringLiteral("shell-onboarding"), {592, 460}, [] {
                      return sheetPage<OnboardingSheet>(false);
                  }});
}

} // namespace brimvale::gallery
