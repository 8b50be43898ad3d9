// The My Clutter screen: each tab in each of its phases, over made-up findings (no disk is read).
#include "clutter/ClutterScreen.h"
#include "clutter/TabPane.h"
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"
#include "models/modules/ClutterModel.h"

#include <QDir>

#include <algorithm>
#include <chrono>

namespace brimvale::gallery {
namespace {

using namespace std::chrono_literals;
using Tab = ClutterModel::Tab;

// A decimal megabyte, so 8'400 * MB is 8,400,000,000 bytes.
constexpr std::int64_t MB = 1'000'000;

// Paths are under this machine's home folder as QDir reports it. Times count back from now, so 24h
// * 200 is 200 days ago. Fields not named keep their defaults.
ferrow::ClutterFile found(const std::string& path, std::int64_t size,
                          std::chrono::hours modifiedAgo, std::chrono::hours accessedAgo) {
    const auto now = std::chrono::system_clock::now();
    return {.url = QDir::homePath().toStdString() + "/" + path,
            .size = size,
            .modified = now - modifiedAgo,
            .accessed = now - accessedAgo};
}

// A folder another user left in the home, which the finders cannot read.
std::vector<ferrow::UnreadableFolder> closedFolders() {
    // Both finders report this same folder alongside their files.
    return {{QDir::homePath().toStdString() + "/Backups/server", "owned by root"}};
}

// What the finders might report in a photographer's home folder.
class PreviewClutterEngine final : public ClutterEngine {
public:
    explicit PreviewClutterEngine(bool findsAnything) : findsAnything_(findsAnything) {}

    // Eight files, largest first, and the unreadable folder; with findsAnything false, an empty
    // result.
    ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions&,
                                         const ferrow::ProgressHandler&, std::stop_token) override {
        if (!findsAnything_) {
            return {};
        }
        return {{found("Videos/wedding-raw.mkv", 8'400 * MB, 24h * 200, 24h * 190),
                 found("Downloads/debian-12-amd64.iso", 3'900 * MB, 24h * 420, 24h * 410),
                 found("VirtualBox VMs/win11/win11.vdi", 2'700 * MB, 24h * 30, 24h * 2),
                 found("Downloads/project-backup-2023.tar.gz", 1'240 * MB, 24h * 500, 24h * 500),
                 found("Pictures/exports/panorama-final.tif", 612 * MB, 24h * 60, 24h * 58),
                 found("Music/live-set-2022.flac", 388 * MB, 24h * 700, 24h * 650),
                 found("Documents/scans/house-contract.pdf", 146 * MB, 24h * 900, 24h * 900),
                 found("Downloads/installer-old.bin", 112 * MB, 24h * 400, 24h * 400)},
                closedFolders()};
    }
    // Three groups, each of copies of one size; the arguments are ignored, and an empty result
    // stands for finding nothing.
    ferrow::DuplicateSearch duplicates(const std::vector<std::string>&, std::int64_t,
                                       const std::vector<std::string>&,
                                       const ferrow::ProgressHandler&, std::stop_token) override {
        if (!findsAnything_) {
            return {};
        }
        return {{
                    {"9f2c",
                     {found("Videos/holiday-2021.mp4", 920 * MB, 24h * 800, 24h * 300),
                      found("Desktop/holiday-2021.mp4", 920 * MB, 24h * 40, 24h * 40),
                      found("Downloads/holiday-2021 (1).mp4", 920 * MB, 24h * 3, 24h * 3)}},
                    {"41ab",
                     {found("Downloads/driver-pack.zip", 210 * MB, 24h * 120, 24h * 100),
                      found("Documents/setup/driver-pack.zip", 210 * MB, 24h * 12, 24h * 12)}},
                    {"07de",
                     {found("Pictures/2019/IMG_2041.jpg", 6 * MB, 24h * 1800, 24h * 1800),
                      found("Pictures/import/IMG_2041.jpg", 6 * MB, 24h * 90, 24h * 90)}},
                },
                closedFolders()};
    }
    // No downloaded files whatever the arguments, which is why the cloud drive's tab is registered
    // without a results page.
    std::vector<ferrow::ClutterFile> downloadedFiles(std::int64_t, std::stop_token) override {
        return {};
    }
    // Evicting does nothing.
    ferrow::CleanOutcome evict(const std::vector<ferrow::ClutterFile>&) override { return {}; }

private:
    bool findsAnything_;
};

// The standard services with the clutter finders and the system figures replaced.
EngineServices previewEngines(bool findsAnything) {
    EngineServices engines = EngineServices::standard();
    engines.clutter = std::make_shared<PreviewClutterEngine>(findsAnything);
    engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
    return engines;
}

// The screen with the application state it shows, which lives as long as the page.
class ClutterPage final : public AppStatePage {
public:
    // The tab is set before the first screen is made, so that screen opens on it.
    ClutterPage(Tab tab, bool findsAnything) : AppStatePage(previewEngines(findsAnything)) {
        app().clutter().setTab(tab);
        remake();
    }

    // Makes the screen anew over the model's state, as opening the module does.
    void remake() {
        // Each call builds a new screen over the current model and places it instead of the last
        // one. screen_ then points at the new screen, so pane() follows it.
        screen_ = new ClutterScreen(app());
        place(screen_);
    }
    ClutterModel& clutter() { return app().clutter(); }
    TabPane& pane() { return *screen_->pane(); }
    // Runs the made-up scan of the shown tab to its end.
    void scan() { waitFor(clutter().part(clutter().tab()).scan()); }

private:
    ClutterScreen* screen_ = nullptr;
};

// Shared by every clutter page.
const QSize pageSize{1000, 760};

// For the large tab, this registers clutter-large-idle, -scanning, -results and -empty. The
// scanning page only shows the given progress on the pane, the results page exists only when
// findsAnything is true, and the empty page always uses an engine that finds nothing.
void addTab(Registry& registry, Tab tab, const QString& name, ferrow::ScanProgress progress,
            bool findsAnything) {
    registry.addScreen({QStringLiteral("clutter-") + name + QStringLiteral("-idle"), pageSize,
                        [tab] { return std::make_unique<ClutterPage>(tab, true); },
                        Module::clutter});
    registry.addScreen({QStringLiteral("clutter-") + name + QStringLiteral("-scanning"), pageSize,
                        [tab, progress] {
                            auto page = std::make_unique<ClutterPage>(tab, true);
                            page->pane().showPhase(Phase::scanning(progress));
                            return page;
                        },
                        Module::clutter});
    if (findsAnything) {
        registry.addScreen({QStringLiteral("clutter-") + name + QStringLiteral("-results"),
                            pageSize,
                            [tab] {
                                auto page = std::make_unique<ClutterPage>(tab, true);
                                page->scan();
                                return page;
                            },
                            Module::clutter});
    }
    registry.addScreen({QStringLiteral("clutter-") + name + QStringLiteral("-empty"), pageSize,
                        [tab] {
                            auto page = std::make_unique<ClutterPage>(tab, false);
                            page->scan();
                            return page;
                        },
                        Module::clutter});
}

} // namespace

void addClutterPages(Registry& registry) {
    // No fraction, so the progress carries only its text.
    addTab(registry, Tab::large, QStringLiteral("large"),
           ferrow::ScanProgress{std::nullopt, "Looked at 140,000 files"}, true);
    addTab(registry, Tab::duplicates, QStringLiteral("duplicates"),
           ferrow::ScanProgress{0.64, "Comparing contents · 350 of 548 groups"}, true);
    // The cloud drive's tab where a provider keeps downloaded copies; none does on this desktop.
    const auto tabs = ClutterModel::shownTabs();
    // The icloud pages are added only when the model lists that tab among those shown.
    if (std::ranges::find(tabs, Tab::icloud) != tabs.end()) {
        addTab(registry, Tab::icloud, QStringLiteral("icloud"),
               ferrow::ScanProgress{std::nullopt, "Reading iCloud Drive"}, false);
    }
    // Large & Old filtered to video, with some files checked across the kinds.
    registry.addScreen(
        {QStringLiteral("clutter-large-filtered"), pageSize,
         [] {
             // The selection is given by full paths under the home folder. The selection and the
             // filter change the model after the scan, and remake then builds the page's screen
             // over that state.
             auto page = std::make_unique<ClutterPage>(Tab::large, true);
             page->scan();
             const std::string home = QDir::homePath().toStdString();
             page->clutter().setSelected(
                 {home + "/Videos/wedding-raw.mkv", home + "/Downloads/debian-12-amd64.iso"});
             page->clutter().largeFiles().setKindFilter(ferrow::ClutterFile::Kind::video);
             page->remake();
             return page;
         },
         Module::clutter});
}

} // namespace brimvale::gallery
