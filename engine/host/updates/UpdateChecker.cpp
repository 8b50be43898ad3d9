#include "host/updates/UpdateChecker.h"

#include "host/updates/AppcastParser.h"
#include "host/updates/FlatpakUpdates.h"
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
    return isFlatpak(app) || (!app.isApple && (app.isAppStore || app.feedURL));
}

// The remotes' update listings of the installations the candidates come from, asked once each.
struct FlatpakListings {
    std::map<std::string, std::string> user;
    std::map<std::string, std::string> system;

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

    std::optional<AppUpdate> update(const InstalledApp& app) const {
        const auto& listing = app.origin == InstalledApp::Origin::flatpakUser ? user : system;
        const auto found = listing.find(app.bundleID);
        if (found == listing.end()) {
            return std::nullopt;
        }
        return AppUpdate{app, found->second, "Flatpak", std::nullopt};
    }
};

std::optional<AppUpdate> checkOne(const InstalledApp& app, const UpdateChecker::Limits& limits,
                                  std::stop_token stop, const FlatpakListings& flatpaks) {
    if (isFlatpak(app)) {
        return flatpaks.update(app);
    }
    if (app.isAppStore) {
        return UpdateChecker::appStore(app, limits, std::move(stop));
    }
    return UpdateChecker::sparkle(app, *app.feedURL, limits, std::move(stop));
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
    return compareVersions(normalised(version), normalised(installed)) > 0;
}

std::optional<std::string> UpdateChecker::lookupAddress(const std::string& bundleID) {
    const std::string base = platform::Environment::current()->updateLookupURL;
    if (!web::isWebAddress(base)) {
        return std::nullopt;
    }
    QUrl address(QString::fromStdString(base), QUrl::StrictMode);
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
    const auto body = web::fetch(feed, {limits.feedTimeout, limits.maximumBytes}, std::move(stop));
    if (!body) {
        return std::nullopt;
    }
    const auto latest = AppcastParser().latestVersion(*body);
    if (!latest || !isNewer(latest->version, app.version)) {
        return std::nullopt;
    }
    std::optional<std::string> link;
    if (latest->link && web::isWebAddress(*latest->link)) {
        link = latest->link;
    }
    return AppUpdate{app, latest->version, "Developer", std::move(link)};
}

std::vector<AppUpdate> UpdateChecker::check(const std::vector<InstalledApp>& apps,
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

    const FlatpakListings flatpaks(candidates);
    // Workers take the candidates in order and hand their answers to this thread, which reports
    // progress in completion order.
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<std::optional<AppUpdate>> answers;
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t index; (index = next++) < candidates.size();) {
            auto answer = checkOne(*candidates[index], limits, stop, flatpaks);
            {
                const std::lock_guard lock(mutex);
                answers.push_back(std::move(answer));
            }
            finished.notify_one();
        }
    };
    std::vector<std::jthread> workers;
    const std::size_t count = std::clamp<std::size_t>(limits.concurrency, 1, candidates.size());
    for (std::size_t i = 0; i < count; ++i) {
        workers.emplace_back(work);
    }

    std::vector<AppUpdate> updates;
    const std::size_t total = candidates.size();
    for (std::size_t done = 1; done <= total; ++done) {
        std::optional<AppUpdate> answer;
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
        if (answer) {
            updates.push_back(std::move(*answer));
        }
    }
    workers.clear();
    std::stable_sort(updates.begin(), updates.end(), [](const AppUpdate& a, const AppUpdate& b) {
        return a.app.name < b.app.name;
    });
    return updates;
}

} // namespace ferrow
