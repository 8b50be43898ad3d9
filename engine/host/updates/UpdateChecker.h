#pragma once

#include "core/ScanProgress.h"
#include "host/apps/InstalledApp.h"
#include "host/updates/AppUpdate.h"

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// An application whose source could not be asked, and why, as its user would say it: "no
// network connection", "flatpak is not installed", "its update feed did not answer", or the
// first line of a failing command's error output.
struct UncheckedApp {
    InstalledApp app;
    std::string reason;

    bool operator==(const UncheckedApp&) const = default;
};

// What an update check found.
struct UpdateCheckResult {
    std::vector<AppUpdate> updates;      // sorted by name (plain text order)
    std::vector<UncheckedApp> unchecked; // sorted by name
    std::size_t checked = 0;             // applications whose source answered

    bool operator==(const UpdateCheckResult&) const = default;
};

// Bounds of the network work.
struct UpdateLimits {
    double feedTimeout = 15;                    // seconds for one feed, redirects included
    double lookupTimeout = 60;                  // seconds for one lookup
    std::size_t maximumBytes = 4 * 1024 * 1024; // a longer answer is not read
    std::size_t concurrency = 8;                // checks running at the same time
};

// Finds which installed applications have a newer version published: App Store applications in
// the lookup service (the environment's `updateLookupURL`), others in their update feed. The
// system's only network use of its own. Every operation blocks and never fails: a source that
// cannot be reached yields no update, and `check` says which applications were not checked so.
struct UpdateChecker {
    using Limits = UpdateLimits;

    // Checks every application that is not Apple's and either came from the App Store (looked up
    // there even when it also has a feed) or has a feed, and every Flatpak application (in its
    // installation's update listing, asked once before the other checks start). Reports "Checking
    // <n> of <total>" after each finished check, from the calling thread. An application whose
    // listing or feed could not be had is returned as not checked, with the reason; one whose
    // feed answered with something else than a feed simply has no update. A stop request ends
    // the transfers under way; what was found until then is returned.
    static UpdateCheckResult check(const std::vector<InstalledApp>& apps,
                                   const ProgressHandler& progress = {}, std::stop_token stop = {},
                                   const Limits& limits = {});

    // The lookup service's newest version of the application, when it is newer.
    static std::optional<AppUpdate> appStore(const InstalledApp& app, const Limits& limits = {},
                                             std::stop_token stop = {});

    // The feed's newest version, when it is newer. Only http and https feeds are read, and a
    // download link is handed back only when it is an http or https address.
    static std::optional<AppUpdate> sparkle(const InstalledApp& app, const std::string& feed,
                                            const Limits& limits = {}, std::stop_token stop = {});

    // Whether `version` is newer than `installed`: each cut to its first blank-separated word
    // (after trimming blanks and tabs), then compared with runs of digits as numbers and a
    // pre-release ranked below its release (`compareVersions`).
    static bool isNewer(const std::string& version, const std::string& installed);

    // The one result of the lookup answer that the check reads.
    struct LookupResult {
        std::string version;
        std::optional<std::string> trackViewUrl;
    };

    // The first result of a lookup answer; nothing when the answer does not decode (no "results"
    // array, a result without a text "version", a "trackViewUrl" that is neither text nor null)
    // or holds no result.
    static std::optional<LookupResult> firstLookupResult(std::string_view body);

    // The store page in the store's own scheme: every "https://" of a web address becomes
    // "macappstore://"; nothing for anything else.
    static std::optional<std::string> storeLink(const std::optional<std::string>& trackViewUrl);

    // The request address of the lookup for a bundle identifier: the service's base address with
    // the path "/lookup" and the query "bundleId" and "entity" = "macSoftware"; nothing when no
    // service is configured or the address is not an http or https one.
    static std::optional<std::string> lookupAddress(const std::string& bundleID);
};

} // namespace ferrow
