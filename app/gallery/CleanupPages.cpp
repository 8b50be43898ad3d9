// The Cleanup screen in each of its states, over a made-up scan (no disk is read).
#include "cleanup/CleanupResults.h"
#include "cleanup/CleanupScreen.h"
#include "cleanup/RuleList.h"
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/FocusOnShow.h"
#include "gallery/Registry.h"
#include "host/junk/JunkCatalog.h"
#include "models/modules/CleanupModel.h"

#include <chrono>

namespace brimvale::gallery {
namespace {

using namespace std::chrono_literals;

// Findings of catalogue rules as a scan of a developer's Linux machine might give them, in the
// places the rules look in on this desktop.
class PreviewJunkEngine final : public JunkEngine {
public:
    // With findsAnything false, every scan comes back empty, for the empty page.
    explicit PreviewJunkEngine(bool findsAnything) : findsAnything_(findsAnything) {}

    // Walks the catalogue's rules in order and plants items only for the nine IDs below. Every
    // other rule is skipped and never reported, and gradle comes back with no items but with
    // access denied. Items are sorted largest first, so npm lists the pnpm store, then yarn, then
    // the npm cache.
    std::vector<ferrow::JunkRuleResult>
    scan(const ferrow::JunkScanOptions&, const ferrow::ProgressHandler&, std::stop_token) override {
        if (!findsAnything_) {
            return {};
        }
        const auto now = std::chrono::system_clock::now();
        std::vector<ferrow::JunkRuleResult> results;
        for (const auto& rule : ferrow::JunkCatalog::rules(14, 90)) {
            ferrow::JunkRuleResult result{rule, {}, false};
            // An item at `place` below the home folder, named by its last part.
            auto add = [&](const std::string& place, std::int64_t size,
                           std::optional<std::chrono::hours> age) {
                // For ".cache/go-build", the URL is /home/alex/.cache/go-build, the name is
                // go-build and the detail is ~/.cache. A place with no slash, such as
                // ".xsession-errors.old", keeps the whole place as its name, and its detail reads
                // ~/.xsession-errors.old.
                ferrow::JunkItem item;
                item.url = "/home/alex/" + place;
                item.name = place.substr(place.rfind('/') + 1);
                item.detail = "~/" + place.substr(0, place.rfind('/'));
                item.size = size;
                item.safety = rule.safety;
                item.ruleID = rule.id;
                // Without an age, as for fontconfig, the modification time stays unset.
                if (age) {
                    item.modified = now - *age;
                }
                result.items.push_back(std::move(item));
            };
            if (rule.id == "user-caches") {
                add(".cache/mozilla", 1'240'000'000, 30h);
                add(".var/app/org.gnome.Maps/cache", 264'000'000, 24h * 5);
                add(".cache/thumbnails", 88'400'000, 3h);
                add(".cache/fontconfig", 2'100'000, std::nullopt);
            } else if (rule.id == "cli-caches") {
                add(".cache/go-build", 1'530'000'000, 24h * 2);
                add(".cache/pip", 612'000'000, 24h * 12);
            } else if (rule.id == "npm") {
                add(".local/share/pnpm/store", 1'120'000'000, 24h * 6);
                add(".cache/yarn", 820'000'000, 24h * 20);
                add(".npm/_cacache", 340'000'000, 24h * 9);
            } else if (rule.id == "cargo-go") {
                add(".cargo/registry", 930'000'000, 24h * 4);
            } else if (rule.id == "project-deps") {
                add("Projects/atlas/node_modules", 480'000'000, 24h * 200);
            } else if (rule.id == "user-logs") {
                add(".local/state/session/session.log.1", 45'000'000, 24h * 40);
                add(".xsession-errors.old", 3'200'000, 24h * 60);
            } else if (rule.id == "old-installers") {
                add("Downloads/virtualbox-7.0_7.0.12-159484~Debian~bookworm_amd64.deb", 184'000'000,
                    24h * 90);
            } else if (rule.id == "trash") {
                add(".local/share/Trash/files/holiday-draft.odt", 3'400'000, 24h * 3);
            } else if (rule.id == "gradle") {
                result.accessDenied = true;
            } else {
                continue;
            }
            std::ranges::sort(result.items,
                              [](const auto& a, const auto& b) { return a.size > b.size; });
            results.push_back(std::move(result));
        }
        return results;
    }
    // Cleaning removes nothing and returns an empty outcome.
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>&, const std::string&) override {
        return {};
    }

private:
    bool findsAnything_;
};

// The screen with the application state it shows.
class CleanupPage final : public AppStatePage {
public:
    // Keeps a pointer to the screen so the page factories can set its phase directly.
    explicit CleanupPage(bool findsAnything) : AppStatePage(engines(findsAnything)) {
        screen_ = new CleanupScreen(app());
        place(screen_);
    }

    CleanupScreen& screen() { return *screen_; }
    // Sets the focused rule in the model; the screen is not touched here.
    void focus(const std::string& rule) { app().cleanup().setFocusedRule(rule); }
    // Runs the made-up scan to its end.
    void scan() { waitFor(app().cleanup().scan()); }

private:
    // The standard services with the junk finder and the system figures replaced.
    static EngineServices engines(bool findsAnything) {
        EngineServices engines = EngineServices::standard();
        engines.junk = std::make_shared<PreviewJunkEngine>(findsAnything);
        engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
        return engines;
    }

    // Set once in the constructor to the screen handed to place.
    CleanupScreen* screen_;
};

const QSize pageSize{1000, 720};

} // namespace

// The scanning and failed pages set the screen's phase directly, with no scan started in the
// model. The results pages wait for the planted scan before focusing user-caches, and the empty
// page scans with an engine that finds nothing.
void addCleanupPages(Registry& registry) {
    registry.addScreen({QStringLiteral("cleanup-idle"), pageSize,
                        [] { return std::make_unique<CleanupPage>(true); }, Module::cleanup});
    registry.addScreen(
        {QStringLiteral("cleanup-scanning"), pageSize,
         [] {
             auto page = std::make_unique<CleanupPage>(true);
             page->screen().showPhase(Phase::scanning(ferrow::ScanProgress{0.42, "App caches"}));
             return page;
         },
         Module::cleanup});
    registry.addScreen({QStringLiteral("cleanup-results"), pageSize,
                        [] {
                            auto page = std::make_unique<CleanupPage>(true);
                            page->scan();
                            page->focus("user-caches");
                            return page;
                        },
                        Module::cleanup});
    // The keyboard on a category row other than the one open.
    registry.addScreen({QStringLiteral("cleanup-results-keyboard"), pageSize,
                        [] {
                            auto page = std::make_unique<CleanupPage>(true);
                            page->scan();
                            page->focus("user-caches");
                            // The pointer is taken before the page moves into FocusOnShow. Moving
                            // the unique_ptr leaves the CleanupPage where it is, so the lambda can
                            // still use the pointer; it looks up the user-logs row only when
                            // called.
                            CleanupScreen* screen = &page->screen();
                            return std::make_unique<FocusOnShow>(std::move(page), [screen] {
                                return screen->results()->ruleList()->row("user-logs");
                            });
                        },
                        Module::cleanup});
    registry.addScreen({QStringLiteral("cleanup-empty"), pageSize,
                        [] {
                            auto page = std::make_unique<CleanupPage>(false);
                            page->scan();
                            return page;
                        },
                        Module::cleanup});
    registry.addScreen({QStringLiteral("cleanup-failed"), pageSize,
                        [] {
                            auto page = std::make_unique<CleanupPage>(true);
                            page->screen().showPhase(Phase::failed(QStringLiteral("Scan failed")));
                            return page;
                        },
                        Module::cleanup});
}

} // namespace brimvale::gallery
