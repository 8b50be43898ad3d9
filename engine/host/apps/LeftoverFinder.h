#pragma once

#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"

#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

class AppLocator;

// The files applications leave in the user's Library folder.
struct LeftoverFinder {
    // The user's Library folder: the home folder with "Library" appended.
    static std::string library();

    // The existing leftovers of one application, measured at most 6 at once: the fixed path rules
    // in order, then the matches of the folder scans in listing order. An application whose
    // identifier or name is not a single path component gets no rule built from it; one without
    // an identifier gets nothing at all. The folder scans match by prefix and suffix, so they are
    // made only for identifiers of at least three labels.
    static std::vector<Leftover> leftovers(const InstalledApp& app, std::stop_token stop = {});

    // The leftovers of applications that are gone, largest first; `careful` when another
    // application of the same maker is still installed (the first two labels of the identifier,
    // or three behind a hosting site such as "io.github."), else `review`. Besides reverse-DNS
    // names, folders named plainly after a removed application are found where that name is
    // known (see Orphans.cpp), at `review`. Items of size 0 are left out.
    static std::vector<Leftover> orphans(const std::vector<InstalledApp>& installed,
                                         std::stop_token stop = {});

    // Whether a cleaned entry name is the identifier of an application that is gone;
    // `installedIDs` holds the installed identifiers in lower case.
    static bool isOrphan(const std::string& name, const std::set<std::string>& installedIDs);
    // The same, asking `locator` for applications the inventory did not list.
    static bool isOrphan(const std::string& name, const std::set<std::string>& installedIDs,
                         AppLocator& locator);
};

} // namespace ferrow
