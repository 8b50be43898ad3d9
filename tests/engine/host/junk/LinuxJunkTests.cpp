// The junk scan on a Linux desktop: a home laid out as a Debian desktop user's, with the system's
// package archives and rotated logs, is found rule by rule and cleaned to the item.
#include "host/junk/JunkScanner.h"

#include "JunkScanFixture.h"
#include "TreeListing.h"
#include "host/junk/JunkCatalog.h"
#include "host/junk/JunkLocation.h"
#include "host/junk/LinuxJunkLocations.h"
#include "host/trash/Trasher.h"
#include "support/FakeAdminBackend.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

// Unit for the planted sizes; 3 * MiB is 3,145,728 bytes.
constexpr std::int64_t MiB = 1'048'576;

// One entry of the planted tree. Entries with an empty rule are planted but never put into
// expected, so any rule that offers them makes the map comparison fail.
struct Planted {
    std::string item;   // what the scan should offer (or leave)
    std::string inside; // a file in it, or "" when the item is a file
    // Bytes given to the planted file, for example 256 * 1024 = 262,144 for the small logs.
    std::int64_t size;
    std::string rule; // the rule that finds it; "" for what no rule may touch
};

// Plants a full home and system tree, scans with the system groups on, and checks each offered
// path against exactly one expected rule. It then cleans all items at once and compares tree
// listings, so only the offered items vanish and only the data home is new.
TEST(LinuxJunk, DebianDesktopHomeIsFoundRuleByRuleAndCleanedToTheItem) {
    const IsolatedJunk isolated;
    const auto& env = *platform::Environment::current();
    // Every planted item gets the same date two days back, so age treats them all alike.
    const auto old = std::chrono::system_clock::now() - 48h;
    // The system rules look below this folder, as finding the planted /var paths under it shows.
    const std::string sys = isolated.root();
    // Kept entries sit beside matched ones to test the edges: the live syslog beside syslog.1,
    // system.journal beside an archived journal, a .deb in archives/partial, Code/User beside
    // Code/Cache and the Flatpak data folder beside its cache.
    const std::vector<Planted> layout{
        // Browser, thumbnails and a Flatpak application's cache.
        {env.cacheHome + "/mozilla", "firefox/abc.default-esr/cache2/entries/0A", 3 * MiB,
         "user-caches"},
        {env.cacheHome + "/thumbnails", "large/0b1c.png", 2 * MiB, "user-caches"},
        {home(".var/app/org.gnome.Epiphany/cache/epiphany"), "http/x", 2 * MiB, "user-caches"},
        // Package managers.
        {env.cacheHome + "/pip", "http-v2/a/b", 2 * MiB, "cli-caches"},
        {home(".npm/_cacache"), "content-v2/sha512/x", 2 * MiB, "npm"},
        {env.cacheHome + "/yarn", "v6/npm-left-pad/index.js", 2 * MiB, "npm"},
        {home(".cargo/registry/cache"), "index.crates.io/serde-1.0.crate", 2 * MiB, "cargo-go"},
        // An editor's cache beside its settings, and downloaded models.
        {env.configHome + "/Code/Cache", "Cache_Data/data_1", 2 * MiB, "ai-caches"},
        {env.cacheHome + "/huggingface/hub", "models--x/blobs/y", 2 * MiB, "ai-models"},
        // Logs.
        {env.stateHome + "/nvim/log", "", 256 * 1024, "user-logs"},
        {home(".xsession-errors.old"), "", 256 * 1024, "user-logs"},
        // The system's package archives and rotated logs.
        {sys + "/var/cache/apt/archives/libreoffice-core_7.4_amd64.deb", "", 2 * MiB,
         "system-caches"},
        {sys + "/var/log/syslog.1", "", 4096, "system-logs"},
        {sys + "/var/log/cups/access_log.2.gz", "", 4096, "system-logs"},
        {sys + "/var/log/apt/history.log.1.gz", "", 4096, "system-logs"},
        {sys + "/var/log/journal/0123abcd/system@0005f2-0001.journal", "", 4096, "system-logs"},
        {sys + "/var/crash/_usr_bin_tool.1000.crash", "", 4096, "system-logs"},
        {sys + "/var/cache/apt/pkgcache.bin", "", 2 * MiB, "system-caches"},
        // What stays.
        {env.configHome + "/Code/User/settings.json", "", 4096, ""},
        {env.configHome + "/mozilla/firefox/profiles.ini", "", 4096, ""},
        {home(".var/app/org.gnome.Epiphany/data/epiphany"), "bookmarks.gvdb", 2 * MiB, ""},
        {env.cacheHome + "/Brimvale", "sizes.db", 2 * MiB, ""},
        {env.cacheHome + "/tracker3", "files/meta.db", 2 * MiB, ""},
        {env.stateHome + "/nvim/shada", "main.shada", 256 * 1024, ""},
        {env.stateHome + "/lesshst", "", 256 * 1024, ""},
        {sys + "/var/log/syslog", "", 4096, ""},
        {sys + "/var/log/cups/access_log", "", 4096, ""},
        {sys + "/var/log/journal/0123abcd/system.journal", "", 4096, ""},
        {sys + "/var/cache/apt/archives/partial/libc6_2.36_amd64.deb", "", 2 * MiB, ""},
    };
    // Maps each item path to the one rule that must offer it; only entries with a rule are added.
    std::map<std::string, std::string> expected;
    for (const auto& planted : layout) {
        // Both the items to be found and the ones to keep are planted before the scan.
        plant(planted.item, planted.inside, planted.size, old);
        if (!planted.rule.empty()) {
            expected[planted.item] = planted.rule;
        }
    }
    const std::vector<std::string> roots{testHome(), sys};
    // Listing taken before cleaning, compared with the one taken after.
    const auto before = listing(roots);

    JunkScanOptions options;
    // Turns on the system-group rules, which own the /var items in the layout.
    options.includeSystem = true;
    std::map<std::string, std::string> found;
    std::vector<JunkItem> items;
    // A path offered twice would overwrite its entry in found but add two items, which the count
    // and failure checks after cleaning would then catch.
    for (const auto& result : JunkScanner::scan(options)) {
        for (const auto& item : result.items) {
            found[item.url] = item.ruleID;
            items.push_back(item);
            // Items of system-group rules, and only they, must be removed through the
            // administrator path.
            EXPECT_EQ(item.action.kind() == CleanAction::Kind::adminDelete,
                      result.rule.group == JunkGroup::system)
                << item.url;
        }
    }
    // Exact equality: each planted item is found by its own rule, and no kept item or other file
    // is offered.
    EXPECT_EQ(found, expected);

    auto admin = std::make_shared<FakeAdminBackend>();
    // The fake carries out what it is asked, so the system files are really removed and the
    // listing comparison can see it.
    admin->answerByRunning();
    // The backend stays in use while scope lives, which covers the clean call below.
    const auto scope = useAdminBackend(admin);
    const CleanOutcome outcome = JunkScanner::clean(items, "Cleanup");
    EXPECT_TRUE(outcome.failures.empty());
    // One removal per expected item: items are removed as themselves, not as their parent folders.
    EXPECT_EQ(outcome.removedCount, static_cast<int>(expected.size()));
    EXPECT_EQ(admin->calls().size(), 1u); // the system's items behind one prompt

    // Every expected path is expected to be gone after cleaning.
    std::set<std::string> removed;
    for (const auto& [path, rule] : expected) {
        removed.insert(path);
    }
    // The Trash, the history and the folders that hold them are new.
    std::set<std::string> added{env.dataHome};
    // Removed items, and presumably what they held, are taken from the old listing, and the new
    // folders from the new one. No difference may remain, so nothing beyond the items was taken
    // and every kept file is still present.
    EXPECT_EQ(differences(without(before, removed), without(listing(roots), added)),
              std::vector<std::string>{});
}

// What the system's folders hold is removed as administrator: a link in them ("/var/log/svc"
// leading to "/srv/data") or in place of one of them never leads the scan, nor the removal,
// elsewhere.
TEST(LinuxJunk, SystemLocationsNeverLeadThroughALink) {
    const IsolatedJunk isolated;
    // The link targets live outside the system tree; their files must survive the scan and the
    // clean.
    const TempDir elsewhere;
    const auto old = std::chrono::system_clock::now() - 48h;
    const std::string sys = isolated.root();
    // The only ordinary rotated log, and so the only system item the scan may offer.
    plant(sys + "/var/log/syslog.1", "", 4096, old);
    // Each pair is a path under the system tree made into a link and the folder under elsewhere it
    // points to. One link sits inside /var/log, while the others stand in place of the journal,
    // apt and crash folders.
    const std::vector<std::pair<std::string, std::string>> links{
        {"/var/log/svc", "data"},        // matched by "/var/log/*"
        {"/var/log/journal", "journal"}, // "/var/log/journal/*"
        {"/var/cache/apt", "apt"},       // "/var/cache/apt/archives"
        {"/var/crash", "crash"},
    };
    // Each file would match a system rule if the links were followed: rotated and compressed logs,
    // an archived journal, a .deb in archives, a cache file and a crash report.
    const std::vector<std::string> behind{"data/app.log.1",
                                          "data/db.2.gz",
                                          "journal/x/system@0005f3-0001.journal",
                                          "apt/archives/tool_1.0_amd64.deb",
                                          "apt/cache.bin",
                                          "crash/service.crash"};
    for (const auto& file : behind) {
        plant(elsewhere / file, "", 4096, old);
    }
    for (const auto& [at, target] : links) {
        // The link's parent must exist first; symlink returns 0 on success, and a failure ends the
        // test at once.
        makeDirs(paths::parent(sys + at));
        ASSERT_EQ(::symlink((elsewhere / target).c_str(), (sys + at).c_str()), 0);
    }

    JunkScanOptions options;
    options.includeSystem = true;
    std::vector<JunkItem> items;
    // Only system-group results count; the user rules may find unrelated things in the test home.
    for (const auto& result : JunkScanner::scan(options)) {
        if (result.rule.group == JunkGroup::system) {
            items.insert(items.end(), result.items.begin(), result.items.end());
        }
    }
    // Nothing behind a link is offered, leaving the single real log.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].url, sys + "/var/log/syslog.1");

    // Offered all the same (a link made after the scan), they are refused.
    for (const auto& file : {"/var/log/svc/app.log.1", "/var/cache/apt/archives"}) {
        JunkItem forged = items[0];
        forged.url = sys + file;
        items.push_back(forged);
    }
    auto admin = std::make_shared<FakeAdminBackend>();
    admin->answerByRunning();
    const auto scope = useAdminBackend(admin);
    const CleanOutcome outcome = JunkScanner::clean(items, "Cleanup");
    // The genuine log is removed; each forged item is refused and counted as a failure.
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.failures.size(), 2u);
    EXPECT_FALSE(paths::exists(sys + "/var/log/syslog.1"));
    // Every file behind the links is still there after the clean.
    for (const auto& file : behind) {
        EXPECT_TRUE(paths::exists(elsewhere / file)) << file;
    }
}

TEST(LinuxJunk, LocationsOfferOnlyTheirKindOfEntry) {
    struct Case {
        JunkLocation::Only only;
        std::string name;
        bool offered;
    };
    // rotatedLogs takes numbered, compressed, .old, date-suffixed, @-archived and ~-suffixed
    // journal names, and turns down live logs and a bare ".gz". logs takes names holding "log" but
    // not ".log" alone. suffixes takes a name ending in a listed word, but not one that is only
    // the word.
    const std::vector<Case> cases{
        {JunkLocation::Only::rotatedLogs, "syslog.1", true},
        {JunkLocation::Only::rotatedLogs, "dpkg.log.2.gz", true},
        {JunkLocation::Only::rotatedLogs, "Xorg.0.log.old", true},
        {JunkLocation::Only::rotatedLogs, "messages-20240101", true},
        {JunkLocation::Only::rotatedLogs, "system@0005f3-0001.journal", true},
        {JunkLocation::Only::rotatedLogs, "user-1000.journal~", true},
        {JunkLocation::Only::rotatedLogs, "syslog", false},
        {JunkLocation::Only::rotatedLogs, "Xorg.0.log", false},
        {JunkLocation::Only::rotatedLogs, "system.journal", false},
        {JunkLocation::Only::rotatedLogs, "apt", false},
        {JunkLocation::Only::rotatedLogs, ".gz", false},
        {JunkLocation::Only::logs, "log", true},
        {JunkLocation::Only::logs, "lsp.log", true},
        {JunkLocation::Only::logs, "mason.log.1", true},
        {JunkLocation::Only::logs, "logs", true},
        {JunkLocation::Only::logs, "history.json.gz", false}, // compressed, but no log
        {JunkLocation::Only::logs, "main.shada", false},
        {JunkLocation::Only::logs, ".log", false},
        {JunkLocation::Only::suffixes, "a_1.0_amd64.deb", true},
        {JunkLocation::Only::suffixes, ".deb", false},
        {JunkLocation::Only::suffixes, "lock", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same location with words {".deb"}; the suffixes cases show the words
        // decide that kind.
        const JunkLocation location{.path = "/x", .only = c.only, .words = {".deb"}};
        EXPECT_EQ(location.offers(c.name), c.offered);
    }
    // A location with only exclusions offers every name except the excluded ones.
    const JunkLocation excluding{.path = "/x", .excluded = {"pip"}};
    EXPECT_FALSE(excluding.offers("pip"));
    EXPECT_TRUE(excluding.offers("mozilla"));
}

TEST(LinuxJunk, StarStandsForEveryFolderThere) {
    // org.b is made before org.a, yet the result lists org.a first, so expansion is sorted by
    // name.
    makeDirs(home(".var/app/org.b.App/cache"));
    makeDirs(home(".var/app/org.a.App/cache"));
    makeDirs(home(".var/app/org.c.NoCache/data"));
    writeFile(home(".var/app/stray-file"), "x");
    // The star takes every folder under app that has a cache folder below it; the stray file and
    // the app without a cache give nothing.
    EXPECT_EQ(folders({.path = home(".var/app/*/cache")}),
              (std::vector<std::string>{home(".var/app/org.a.App/cache"),
                                        home(".var/app/org.b.App/cache")}));
    // A missing base folder gives no paths, whether or not the pattern has a star.
    EXPECT_EQ(folders({.path = home("nowhere/*/cache")}), std::vector<std::string>{});
    EXPECT_EQ(folders({.path = home("nowhere")}), std::vector<std::string>{});
}

TEST(LinuxJunk, XdgFoldersElsewhereAreLookedAtOnce) {
    platform::Environment environment = *platform::Environment::current();
    // Collects the paths of a rule's Linux locations in order.
    const auto paths = [](const JunkRule& rule) {
        std::vector<std::string> out;
        for (const auto& location : rule.linuxLocations) {
            out.push_back(location.path);
        }
        return out;
    };
    // The XDG cache folder is ~/.cache: the rules' own "~/.cache/..." paths are not doubled.
    EXPECT_EQ(paths(withLinuxLocations(catalogRule("ai-models"), environment)),
              std::vector<std::string>{});
    EXPECT_EQ(paths(withLinuxLocations(catalogRule("cli-caches"), environment)),
              std::vector<std::string>{});

    // With the cache home moved, ai-models gains four locations under it in this order, and
    // cli-caches gains the cache home itself.
    environment.cacheHome = "/srv/cache/al";
    EXPECT_EQ(
        paths(withLinuxLocations(catalogRule("ai-models"), environment)),
        (std::vector<std::string>{"/srv/cache/al/lm-studio/models", "/srv/cache/al/huggingface/hub",
                                  "/srv/cache/al/whisper", "/srv/cache/al/torch"}));
    EXPECT_EQ(paths(withLinuxLocations(catalogRule("cli-caches"), environment)),
              std::vector<std::string>{"/srv/cache/al"});

    // An XDG folder that is not known gives no location, never one at the root.
    environment.stateHome.clear();
    // Without a state home, user-logs keeps only the data-home folders and the home folder itself.
    EXPECT_EQ(paths(withLinuxLocations(catalogRule("user-logs"), environment)),
              (std::vector<std::string>{environment.dataHome + "/xorg",
                                        environment.dataHome + "/sddm", environment.home}));

    // Things that do not exist on Linux keep the rule as it is.
    const JunkRule derived = catalogRule("xcode-derived");
    const JunkRule unchanged = withLinuxLocations(derived, environment);
    EXPECT_TRUE(unchanged.linuxLocations.empty());
    EXPECT_EQ(unchanged.excluded, derived.excluded);
    EXPECT_EQ(unchanged.mode, derived.mode);
}

TEST(LinuxJunk, OnlyKindsOfJunkThatCanExistHereAreListed) {
    const IsolatedJunk isolated;
    const auto& environment = *platform::Environment::current();
    // Every rule of the catalogue, each with what it is on a Linux desktop.
    const std::map<std::string, bool> existsHere{
        {"xcode-derived", false},
        {"xcode-devicesupport", false},
        {"xcode-simulators", false},
        {"xcode-sim-caches", false},
        {"xcode-previews", false},
        {"xcode-device-logs", false},
        {"xcode-archives", false},
        {"gradle", true},
        {"gradle-wrapper", true},
        {"pub-cache", true},
        {"npm", true},
        {"cargo-go", true},
        {"cocoapods", true},
        {"project-deps", true},
        {"docker", true},
        {"ai-caches", true},
        {"ai-vm", false},
        {"ai-models", true},
        {"user-caches", true},
        {"cli-caches", true},
        {"user-logs", true},
        {"ios-updates", false},
        {"ios-backups", false},
        {"mail-downloads", false},
        {"old-installers", true},
        {"old-archives", true},
        {"trash", true},
        {"system-caches", true},
        {"system-logs", true},
    };
    // The size check together with the lookup of each id means the catalogue and this map list the
    // same rules, so a new rule fails until it is given an entry here.
    const auto rules = JunkCatalog::rules(14, 90);
    ASSERT_EQ(rules.size(), existsHere.size());
    for (const JunkRule& rule : rules) {
        const auto expected = existsHere.find(rule.id);
        ASSERT_NE(expected, existsHere.end()) << rule.id;
        EXPECT_EQ(existsOnThisDesktop(rule, environment), expected->second) << rule.id;
    }
}

} // namespace
} // namespace ferrow
