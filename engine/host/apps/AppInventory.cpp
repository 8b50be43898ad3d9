/*
 * Builds the list of installed applications. scan gathers bundle candidates from each root and
 * Linux applications from three collectors, then measures all their paths in one parallel pass. It
 * reads each bundle into an InstalledApp, drops entries whose resolved path was already seen, and
 * sorts by name. lastUsedDate shares the bundle helpers and derives the same executable-based date
 * for one bundle. Cancellation is checked between roots, between collectors and between
 * candidates.
 */
#include "host/apps/AppInventory.h"

#include "core/Paths.h"
#include "host/apps/AccessDate.h"
#include "host/apps/AppBundle.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RealPath.h"

#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace ferrow {
namespace {

constexpr int maxConcurrentMeasurements = 8;
constexpr std::string_view bundleExtension = "app";

// Bundles in `root` and in its sub-folders (but "Utilities"), in listing order.
void appendCandidates(const std::string& root, std::vector<std::string>& candidates) {
    for (const std::string& name : apptext::entryNames(root)) {
        const std::string path = paths::appending(root, name);
        // A name with the bundle extension is taken without looking inside it. Other folders are
        // opened one level down only, so bundles deeper than that are not found.
        if (apptext::hasExtension(name, bundleExtension)) {
            candidates.push_back(path);
        } else if (name != "Utilities" && paths::isDirectory(path)) {
            for (const std::string& child : apptext::entryNames(path)) {
                if (apptext::hasExtension(child, bundleExtension)) {
                    candidates.push_back(paths::appending(path, child));
                }
            }
        }
    }
}

std::optional<std::string> feedURL(const AppBundle& bundle) {
    // Only Qt's strict validity test is applied; the URL's scheme is not checked.
    auto text = bundle.string("SUFeedURL");
    if (!text) {
        return std::nullopt;
    }
    const QUrl parsed(QString::fromStdString(*text), QUrl::StrictMode);
    if (text->empty() || !parsed.isValid()) {
        return std::nullopt;
    }
    return text;
}

// The file whose access time tells when the application last ran: its executable. The bundle
// folder is no witness: listing or measuring it (as every scan does) counts as an access, so a
// bundle without an executable has no last-used date.
std::optional<std::string> usageWitness(const AppBundle& bundle) {
    if (const auto executable = bundle.string("CFBundleExecutable");
        executable && isSinglePathComponent(*executable)) {
        const std::string path = paths::appending(bundle.path, "Contents/MacOS/" + *executable);
        if (paths::exists(path)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::chrono::system_clock::time_point>
accessDate(const std::optional<std::string>& witness) {
    // Overloads the path version: an absent witness gives no date without touching the file
    // system.
    return witness ? ferrow::accessDate(*witness) : std::nullopt;
}

std::optional<InstalledApp> readApp(const std::string& path,
                                    const std::map<std::string, std::int64_t>& sizes) {
    const auto bundle = AppBundle::open(path);
    if (!bundle) {
        return std::nullopt;
    }
    InstalledApp app;
    app.url = path;
    app.bundleID = bundle->identifier;
    if (auto name = bundle->string("CFBundleDisplayName")) {
        app.name = std::move(*name);
    } else if (auto bundleName = bundle->string("CFBundleName")) {
        app.name = std::move(*bundleName);
    } else {
        const std::string file = paths::lastComponent(path);
        // Example: "Foo.app" loses the extension and its dot, 4 characters, leaving "Foo".
        app.name = file.substr(0, file.size() - bundleExtension.size() - 1);
    }
    app.feedURL = feedURL(*bundle);
    if (auto version = bundle->string("CFBundleShortVersionString")) {
        app.version = std::move(*version);
    } else if (auto build = bundle->string("CFBundleVersion")) {
        app.version = std::move(*build);
    }
    // A path the walker did not measure, for example after cancellation, keeps the default size.
    if (const auto size = sizes.find(path); size != sizes.end()) {
        app.size = size->second;
    }
    app.lastUsed = accessDate(usageWitness(*bundle));
    app.isAppStore = paths::exists(paths::appending(path, "Contents/_MASReceipt/receipt"));
    app.isApple = app.bundleID.starts_with("com.apple.");
    return app;
}

std::string resolved(const std::string& path) {
    // Falls back to the path as given, so an app that cannot be resolved is still deduplicated by
    // its literal path.
    return platform::realPath(path).value_or(path);
}

} // namespace

std::vector<std::string> AppInventory::roots() {
    std::vector<std::string> roots;
    for (const std::string& folder : platform::Environment::current()->applicationFolders) {
        roots.push_back(paths::expanding(folder));
    }
    return roots;
}

std::vector<InstalledApp> AppInventory::scan(const ProgressHandler& progress,
                                             std::stop_token stop) {
    std::vector<std::string> candidates;
    for (const std::string& root : roots()) {
        if (stop.stop_requested()) {
            break;
        }
        appendCandidates(root, candidates);
    }
    // The Linux desktop's applications: AppImages, Flatpak applications, packaged ones.
    std::vector<linuxapps::Found> linuxApps;
    // The collectors' results are appended in this order, and that order later decides which of
    // two entries at one real path is kept.
    for (auto* collect : {&linuxapps::appImages, &linuxapps::flatpaks, &linuxapps::packagedApps}) {
        if (stop.stop_requested()) {
            break;
        }
        auto found = collect(stop);
        std::move(found.begin(), found.end(), std::back_inserter(linuxApps));
    }
    if (progress) {
        // Reported once, before measuring; the count includes Linux apps that have nothing to
        // measure.
        progress(ScanProgress{
            0.1, "Measuring " + std::to_string(candidates.size() + linuxApps.size()) + " apps"});
    }
    // Bundle paths and Linux measure paths go into one call, so the whole set shares the limit of
    // 8 concurrent measurements.
    std::vector<std::string> measured = candidates;
    for (const linuxapps::Found& found : linuxApps) {
        if (!found.measure.empty()) {
            measured.push_back(found.measure);
        }
    }
    const auto sizes = FileWalker::sizes(measured, maxConcurrentMeasurements, stop);

    std::vector<InstalledApp> apps;
    std::set<std::string> seen;
    for (const std::string& candidate : candidates) {
        if (stop.stop_requested()) {
            break;
        }
        auto app = readApp(candidate, sizes);
        // A path goes into seen only for a readable bundle, so an unreadable candidate never hides
        // a later one at the same real path; the first readable one wins.
        if (app && seen.insert(resolved(candidate)).second) {
            apps.push_back(std::move(*app));
        }
    }
    // Linux apps are taken after all bundles, so a bundle wins when both resolve to the same real
    // path.
    for (linuxapps::Found& found : linuxApps) {
        if (const auto size = sizes.find(found.measure); size != sizes.end()) {
            found.app.size = size->second;
        }
        if (seen.insert(resolved(found.app.url)).second) {
            apps.push_back(std::move(found.app));
        }
    }
    const apptext::LocalizedCaseInsensitiveOrder order;
    // stable_sort keeps the finding order among names the locale order treats as equal.
    std::stable_sort(apps.begin(), apps.end(), [&](const InstalledApp& a, const InstalledApp& b) {
        return order.compare(a.name, b.name) < 0;
    });
    return apps;
}

std::optional<std::chrono::system_clock::time_point>
AppInventory::lastUsedDate(const std::string& bundle) {
    const auto opened = AppBundle::open(bundle);
    // Uses the same witness rule as scan, so the date matches the one a scan would report.
    return opened ? accessDate(usageWitness(*opened)) : std::nullopt;
}

} // namespace ferrow
