#pragma once

#include "host/junk/JunkRule.h"

#include <set>
#include <string>
#include <vector>

namespace ferrow {

// The fixed vocabulary of what counts as junk: 29 rules, constant but for two day counts taken
// from the user's settings.
struct JunkCatalog {
    // The 29 rules in scan order, newly built on every call. `installerAgeDays` goes into the
    // mode and explanation of "old-installers" and "old-archives", `nodeModulesAgeDays` into
    // those of "project-deps"; neither count is validated.
    static std::vector<JunkRule> rules(int installerAgeDays, int nodeModulesAgeDays);

    // Folders directly inside "~/Library/Caches" that "user-caches" never offers (exact,
    // case-sensitive names). Built once, shared afterwards.
    static const std::set<std::string>& protectedCaches();
};

} // namespace ferrow
