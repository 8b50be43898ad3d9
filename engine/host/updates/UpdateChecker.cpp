/*
 * Finds updates for installed applications from Flatpak remotes, a store lookup service answering
 * JSON, and developers' update feeds. check filters the candidates and asks each Flatpak
 * installation once on the calling thread. It then runs worker threads that take candidates
 * through a shared atomic index and queue one Answer each. The calling thread drains that queue,
 * reports progress and sorts the outcome by name. An Answer carries an update, nothing, or a
 * reason the source could not be asked, and only the last counts as unchecked.
 */
#include "host/updates/UpdateChecker.h"

#include "host/updates/AppcastParser.h"
#include "host/updates/FlatpakUpdates.h"
#include "host/updates/NetworkRoute.h"
#include "host/updates/VersionOrder.h"
#include "host/updates/WebFetch.h"
#include "platform/Environment.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ferrow {
namespace {

// A version cut to its first word: blanks and tabs trimmed, then the text up to the first blank.
std::string normalised(const std::string& version) {
    // E.g. "  1.2 beta " gives "1.2". Only a space ends the first word, so "1.2\tbeta" is kept
    // whole, and an all-blank version comes back unchanged.
    const auto first = version.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return version;
    }
    const auto end = version.find(' ', first);
    const auto last = version.find_last_not_of(" \t");
    return version.substr(first, std::min(end, last + 1) - first);
}

bool isFlatpak(const InstalledApp& app) {
    return app.origin == InstalledApp::Origin::flatpakUser ||
           app.origin == InstalledApp::Origin::flatpakSystem;
}

bool isCandidate(const InstalledApp& app) {
    // Apple's own applications are checked only when installed through Flatpak; others need the
    // store flag or a feed URL.
    return isFlatpak(app) || (!app.isApple && (app.isAppStore || app.feedURL));
}

// What asking one application's source gave: an update, nothing newer, or why it could not be
// asked.
struct Answer {
    const InstalledApp* app = nullptr;
    std::optional<AppUpdate> update;
    std::optional<std::string> notChecked;
};

// The remotes' update listings of the installations the candidates come from, asked once each.
struct FlatpakListings {
    FlatpakListing user;
    FlatpakListing system;

    // Runs before any worker starts, making at most one flatpak call per installation and none for
    // an installation with no candidates; workers then only read it.
    explicit FlatpakListings(const std::vector<const InstalledApp*>& candidates) {
        std::map<std::string, std::string> userApps;
        std::map<std::string, std::string> systemApps;
        for (const InstalledApp* app : candidates) {
            if (app->origin == InstalledApp::Origin::flatpakUser) {
                userApps[app->bundleID] = app->version;
            } else if (app->origin == InstalledApp::Origin::flatpakSystem) {
                systemApps[app->bundleID] = app->version;
            }
        }
        if (!userApps.empty()) {
            user = flatpakUpdates(false, userApps);
        }
        if (!systemApps.empty()) {
            system = flatpakUpdates(true, systemApps);
        }
    }

    Answer answer(const InstalledApp& app) const {
        const auto& listing = app.origin == InstalledApp::Origin::flatpakUser ? user : system;
        // A failed listing leaves every application of that installation unchecked, all with the
        // same reason.
        if (listing.failure) {
            return {&app, std::nullopt, listing.failure};
        }
        const auto found = listing.updates.find(app.bundleID);
        if (found == listing.updates.end()) {
            return {&app, std::nullopt, std::nullopt};
        }
        return {&app, AppUpdate{app, found->second, "Flatpak", std::nullopt}, std::nullopt};
    }
};

// Why a feed that gave no answer could not be read.
std::string unansweredFeed() {
    return updates::hasDefaultRoute(platform::Environment::current()->procRoot)
               ? "its update feed did not answer"
               : "no network connection";
}

// The feed's newest version, when it is newer; why it could not be asked when it gave nothing.
Answer askFeed(const InstalledApp& app, const std::string& feed,
               const UpdateChecker::Limits& limits, std::stop_token stop) {
    const auto body = web::fetch(feed, {limits.feedTimeout, limits.maximumBytes}, stop);
    // A fetch cut short by stop gives no reason, so the application is counted as checked with no
    // update.
    if (!body) {
        return {&app, std::nullopt,
                stop.stop_requested() ? std::nullopt : std::optional(unansweredFeed())};
    }
    const auto latest = AppcastParser().latestVersion(*body);
    if (!latest || !UpdateChecker::isNewer(latest->version, app.version)) {
        return {&app, std::nullopt, std::nullopt};
    }
    std::optional<std::string> link;
    if (latest->link && web::isWebAddress(*latest->link)) {
        link = latest->link;
    }
    return {&app, AppUpdate{app, latest->version, "Developer", std::move(link)}, std::nullopt};
}

Answer checkOne(const InstalledApp& app, const UpdateChecker::Limits& limits, std::stop_token stop,
                const FlatpakListings& flatpaks) {
    if (isFlatpak(app)) {
        return flatpaks.answer(app);
    }
    // The store is asked before any feed, so an application with both is never asked through its
    // feed.
    if (app.isAppStore) {
        return {&app, UpdateChecker::appStore(app, limits, std::move(stop)), std::nullopt};
    }
    // isCandidate ensures a feed URL here, since neither Flatpak nor the store applied.
    return askFeed(app, *app.feedURL, limits, std::move(stop));
}

} // namespace

std::optional<UpdateChecker::LookupResult> UpdateChecker::firstLookupResult(std::string_view body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(body.data(), static_cast<qsizetype>(body.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue results = document.object().value("results");
    if (!results.isArray()) {
        return std::nullopt;
    }
    std::vector<LookupResult> decoded;
    const QJsonArray values = results.toArray();
    // One malformed entry rejects the whole answer, even though only the first entry is returned;
    // a null or absent trackViewUrl just means no link.
    for (const auto& value : values) {
        const QJsonObject result = value.toObject();
        const QJsonValue version = result.value("version");
        const QJsonValue link = result.value("trackViewUrl");
        if (!value.isObject() || !version.isString() ||
            !(link.isString() || link.isNull() || link.isUndefined())) {
            return std::nullopt;
        }
        decoded.push_back(
            {version.toString().toStdString(),
             link.isString() ? std::optional(link.toString().toStdString()) : std::nullopt});
    }
    if (decoded.empty()) {
        return std::nullopt;
    }
    return decoded.front();
}

std::optional<std::string>
UpdateChecker::storeLink(const std::optional<std::string>& trackViewUrl) {
    if (!trackViewUrl || !web::isWebAddress(*trackViewUrl)) {
        return std::nullopt;
    }
    std::string link = *trackViewUrl;
    const std::string secure = "https://";
    const std::string store = "macappstore://";
    for (std::size_t at = link.find(secure); at != std::string::npos;
         at = link.find(secure, at + store.size())) {
        link.replace(at, secure.size(), store);
    }
    if (!QUrl(QString::fromStdString(link), QUrl::StrictMode).isValid()) {
        return std::nullopt;
    }
    return link;
}

bool UpdateChecker::isNewer(const std::string& version, const std::string& installed) {
    // Both sides are cut to their first word before comparing, so "2.0 (build 5)" against "2.0" is
    // not newer.
    return compareVersions(normalised(version), normalised(installed)) > 0;
}

std::optional<std::string> UpdateChecker::lookupAddress(const std::string& bundleID) {
    const std::string base = platform::Environment::current()->updateLookupURL;
    if (!web::isWebAddress(base)) {
        return std::nullopt;
    }
    QUrl address(QString::fromStdString(base), QUrl::StrictMode);
    // The base's path, fragment and query are replaced; e.g. bundle ID "a b" gives the query
    // "bundleId=a%20b&entity=macSoftware".
    address.setPath("/lookup");
    address.setFragment({});
    const QByteArray query =
        "bundleId=" + QUrl::toPercentEncoding(QString::fromStdString(bundleID)) +
        "&entity=macSoftware";
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!address.isValid()) {
        return std::nullopt;
    }
    return address.toString(QUrl::FullyEncoded).toStdString();
}

std::optional<AppUpdate> UpdateChecker::appStore(const InstalledApp& app, const Limits& limits,
                                                 std::stop_token stop) {
    const auto address = lookupAddress(app.bundleID);
    if (!address) {
        return std::nullopt;
    }
    const auto body =
        web::fetch(*address, {limits.lookupTimeout, limits.maximumBytes}, std::move(stop));
    if (!body) {
        return std::nullopt;
    }
    const auto result = firstLookupResult(*body);
    if (!result || !isNewer(result->version, app.version)) {
        return std::nullopt;
    }
    return AppUpdate{app, result->version, "App Store", storeLink(result->trackViewUrl)};
}

std::optional<AppUpdate> UpdateChecker::sparkle(const InstalledApp& app, const std::string& feed,
                                                const Limits& limits, std::stop_token stop) {
    // Uses the same feed path as check, dropping the reason when the feed could not be asked.
    return askFeed(app, feed, limits, std::move(stop)).update;
}

UpdateCheckResult UpdateChecker::check(const std::vector<InstalledApp>& apps,
                                       const ProgressHandler& progress, std::stop_token stop,
                                       const Limits& limits) {
    std::vector<const InstalledApp*> candidates;
    for (const auto& app : apps) {
        if (isCandidate(app)) {
            candidates.push_back(&app);
        }
    }
    if (candidates.empty()) {
        return {};
    }

    // The Flatpak listings run here, on the calling thread, before any progress is reported.
    const FlatpakListings flatpaks(candidates);
    // Workers take the candidates in order and hand their answers to this thread, which reports
    // progress in completion order.
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<Answer> answers;
    std::atomic<std::size_t> next = 0;
    // Each worker draws indices from `next` until one passes the end, so every candidate is
    // checked exactly once whatever the number of threads.
    const auto work = [&] {
        for (std::size_t index; (index = next++) < candidates.size();) {
            auto answer = checkOne(*candidates[index], limits, stop, flatpaks);
            {
                const std::lock_guard lock(mutex);
                answers.push_back(std::move(answer));
            }
            // Notified outside the lock; waking one waiter is enough, as only this thread waits.
            finished.notify_one();
        }
    };
    std::vector<std::jthread> workers;
    // E.g. concurrency 0 gives one worker, and concurrency 8 with 3 candidates gives three.
    const std::size_t count = std::clamp<std::size_t>(limits.concurrency, 1, candidates.size());
    for (std::size_t i = 0; i < count; ++i) {
        workers.emplace_back(work);
    }

    UpdateCheckResult result;
    const std::size_t total = candidates.size();
    // Exactly one answer arrives per candidate, so waiting for total answers always ends. Progress
    // follows completion order: e.g. the third of eight answers reports 0.375 and "Checking 3 of
    // 8".
    for (std::size_t done = 1; done <= total; ++done) {
        Answer answer;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return !answers.empty(); });
            answer = std::move(answers.front());
            answers.pop_front();
        }
        if (progress) {
            progress({static_cast<double>(done) / static_cast<double>(total),
                      "Checking " + std::to_string(done) + " of " + std::to_string(total)});
        }
        // An unchecked application adds neither to `checked` nor to the updates.
        if (answer.notChecked) {
            result.unchecked.push_back({*answer.app, std::move(*answer.notChecked)});
            continue;
        }
        ++result.checked;
        if (answer.update) {
            result.updates.push_back(std::move(*answer.update));
        }
    }
    // All answers are in by now, so this join only waits for workers to leave their loops. The
    // workers are declared after the mutex, queue and counter, so they are joined before those are
    // destroyed, even when progress throws.
    workers.clear();
    const auto byName = [](const auto& item) -> const std::string& { return item.app.name; };
    // Stable, so applications with equal names stay in completion order.
    std::ranges::stable_sort(result.updates, {}, byName);
    std::ranges::stable_sort(result.unchecked, {}, byName);
    return result;
}

} // namespace ferrow
