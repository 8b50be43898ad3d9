// The Smart Scan screen in each phase, over made-up findings of every module (no disk is read).
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"
#include "host/junk/JunkCatalog.h"
#include "models/modules/CleanupModel.h"
#include "smartscan/SmartScanScreen.h"

namespace brimvale::gallery {
namespace {

using ferrow::platform::PhotoAuthorizationStatus;

// Junk findings from the real catalog. Only two rules give a result, each with one item under a
// made-up cache folder, and cleaning removes nothing.
class PreviewJunk final : public JunkEngine {
public:
    std::vector<ferrow::JunkRuleResult>
    scan(const ferrow::JunkScanOptions&, const ferrow::ProgressHandler&, std::stop_token) override {
        std::vector<ferrow::JunkRuleResult> results;
        // Only each rule's id, title and safety are taken from the catalog.
        for (const auto& rule : ferrow::JunkCatalog::rules(14, 90)) {
            std::int64_t size = 0;
            if (rule.id == "user-caches") {
                size = 1'840'000'000;
            } else if (rule.id == "user-logs") {
                size = 45'000'000;
            } else {
                // Every other rule is left out of the results altogether, not listed as empty.
                continue;
            }
            ferrow::JunkItem item;
            // For user-caches the item path is /home/alex/.cache/user-caches, at 1.84 GB;
            // user-logs gives 45 MB.
            item.url = "/home/alex/.cache/" + rule.id;
            item.name = rule.title;
            item.size = size;
            item.safety = rule.safety;
            item.ruleID = rule.id;
            results.push_back({rule, {item}, false});
        }
        // At most two results, in the catalog's order.
        return results;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>&, const std::string&) override {
        return {};
    }
};

// Two large files of 4.2 GB and 3.9 GB with default times and an empty second part. Duplicates and
// downloads come back empty and eviction does nothing.
class PreviewClutter final : public ClutterEngine {
public:
    ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions&,
                                         const ferrow::ProgressHandler&, std::stop_token) override {
        return {{{.url = "/home/alex/Videos/trip.mkv",
                  .size = 4'200'000'000,
                  .modified = {},
                  .accessed = {}},
                 {.url = "/home/alex/Downloads/debian.iso",
                  .size = 3'900'000'000,
                  .modified = {},
                  .accessed = {}}},
                {}};
    }
    ferrow::DuplicateSearch duplicates(const std::vector<std::string>&, std::int64_t,
                                       const std::vector<std::string>&,
                                       const ferrow::ProgressHandler&, std::stop_token) override {
        return {};
    }
    std::vector<ferrow::ClutterFile> downloadedFiles(std::int64_t, std::stop_token) override {
        return {};
    }
    ferrow::CleanOutcome evict(const std::vector<ferrow::ClutterFile>&) override { return {}; }
};

// One installed application of 310 MB with no leftovers, plus one 220 MB orphan marked for review.
// Nothing runs, quits, uninstalls or updates.
class PreviewApps final : public AppsEngine {
public:
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler&,
                                           std::stop_token) override {
        ferrow::InstalledApp editor;
        editor.url = "/home/alex/Applications/Editor.AppImage";
        editor.name = "Editor";
        editor.bundleID = "org.example.Editor";
        editor.size = 310'000'000;
        return {editor};
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp&) override { return {}; }
    std::vector<ferrow::Leftover> orphans(const std::vector<ferrow::InstalledApp>&) override {
        return {{"/home/alex/.config/com.gone.Tool", "com.gone.Tool", "Preferences", 220'000'000,
                 ferrow::Safety::review}};
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp&,
                                   const std::vector<ferrow::Leftover>&) override {
        return {};
    }
    bool isRunning(const ferrow::InstalledApp&) override { return false; }
    int quit(const ferrow::InstalledApp&) override { return 0; }
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>&,
                                           const ferrow::ProgressHandler&) override {
        return {};
    }
};

// No maintenance tasks, and three launch items: one with a program path and a second without one,
// listed twice. Toggling, removing and opening settings do nothing.
class PreviewLaunchItems final : public MaintenanceEngine {
public:
    std::vector<ferrow::MaintenanceTask> tasks() override { return {}; }
    std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>&) override {
        return {};
    }
    std::vector<ferrow::LaunchItem> launchItems() override {
        ferrow::LaunchItem broken;
        broken.url = "/home/alex/.config/autostart/updater.desktop";
        broken.label = "updater";
        broken.program = "/opt/gone/updater";
        ferrow::LaunchItem fine;
        fine.url = "/home/alex/.config/autostart/sync.desktop";
        fine.label = "sync";
        return {broken, fine, fine};
    }
    std::optional<std::string> setEnabled(bool, const ferrow::LaunchItem&) override { return {}; }
    ferrow::CleanOutcome remove(const ferrow::LaunchItem&) override { return {}; }
    void openLoginItemsSettings() override {}
};

// Photos under the authorization each page chooses. requestAccess fails, so the status never
// changes.
class PreviewPhotos final : public PhotoEngine {
public:
    explicit PreviewPhotos(PhotoAuthorizationStatus status) : status_(status) {}
    PhotoAuthorizationStatus authorization() override { return status_; }
    bool requestAccess() override { return false; }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions&, const ferrow::ProgressHandler&,
                                 std::stop_token) override {
        // Builds an item with only an id and a size.
        const auto photo = [](std::string id, std::int64_t size) {
            ferrow::PhotoItem item;
            item.id = std::move(id);
            item.size = size;
            return item;
        };
        // 4,200 photos of 21 GB in all, with two groups of two: similar a and b at 380 MB and 400
        // MB, and duplicates c and d at 260 MB each.
        ferrow::PhotoScanResult result;
        result.totalCount = 4200;
        result.totalBytes = 21'000'000'000;
        result.groups = {{"s",
                          ferrow::PhotoGroup::Kind::similar,
                          {photo("a", 380'000'000), photo("b", 400'000'000)},
                          "b",
                          {}},
                         {"d",
                          ferrow::PhotoGroup::Kind::duplicate,
                          {photo("c", 260'000'000), photo("d", 260'000'000)},
                          "c",
                          {}}};
        return result;
    }
    // Deleting reports success without doing anything, and no thumbnail is ever given.
    Result<std::monostate> deleteAssets(const std::vector<std::string>&) override {
        return std::monostate{};
    }
    std::optional<QImage> thumbnail(const std::string&, int) override { return std::nullopt; }

private:
    PhotoAuthorizationStatus status_;
};

// A Smart Scan screen over a state whose every scanned engine is one of the previews above, with
// fixed system figures.
class SmartScanPage final : public AppStatePage {
public:
    explicit SmartScanPage(PhotoAuthorizationStatus photoAccess)
        : AppStatePage(engines(photoAccess)) {
        // The screen reads the page's own state through app().
        place(new SmartScanScreen(app()));
    }

    // Runs the made-up Smart Scan to its end.
    void scan() { waitFor(app().startSmartScan()); }

private:
    // Static because it runs in the base class initializer, before the page's own members exist.
    // Engines not replaced keep their standard ones.
    static EngineServices engines(PhotoAuthorizationStatus photoAccess) {
        EngineServices engines = EngineServices::standard();
        engines.junk = std::make_shared<PreviewJunk>();
        engines.clutter = std::make_shared<PreviewClutter>();
        engines.apps = std::make_shared<PreviewApps>();
        engines.maintenance = std::make_shared<PreviewLaunchItems>();
        engines.photos = std::make_shared<PreviewPhotos>(photoAccess);
        engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
        return engines;
    }
};

// The size of every Smart Scan page. None names a module, so each keeps the default smartScan
// backdrop.
const QSize pageSize{1000, 760};

} // namespace

void addSmartScanPages(Registry& registry) {
    // Idle: the page is built and no scan is started.
    registry.addScreen(
        {QStringLiteral("smartscan-idle"), pageSize,
         [] { return std::make_unique<SmartScanPage>(PhotoAuthorizationStatus::authorized); }});
    registry.addScreen({QStringLiteral("smartscan-scanning"), pageSize, [] {
                            auto page = std::make_unique<SmartScanPage>(
                                PhotoAuthorizationStatus::authorized);
                            // Steps and phase are set directly and no scan runs, so the picture
                            // holds one fixed moment at 0.4 of the way.
                            page->app().setSmartSteps({{Module::cleanup, true},
                                                       {Module::photos, false},
                                                       {Module::clutter, true},
                                                       {Module::applications, false},
                                                       {Module::performance, false}});
                            page->app().setSmartPhase(
                                Phase::scanning(ferrow::ScanProgress{0.4, "My Clutter finished"}));
                            return page;
                        }});
    // The full results with photo access granted.
    registry.addScreen({QStringLiteral("smartscan-results"), pageSize, [] {
                            auto page = std::make_unique<SmartScanPage>(
                                PhotoAuthorizationStatus::authorized);
                            // The results page shows what the preview engines return.
                            page->scan();
                            return page;
                        }});
    registry.addScreen({QStringLiteral("smartscan-results-limited-photos"), pageSize, [] {
                            auto page =
                                std::make_unique<SmartScanPage>(PhotoAuthorizationStatus::limited);
                            page->scan();
                            // Nothing checked: Clean is off and everything needs review.
                            page->app().cleanup().setSelected({});
                            return page;
                        }});
}

} // namespace brimvale::gallery
