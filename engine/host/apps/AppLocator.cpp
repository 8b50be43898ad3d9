/*
 * Finds where an application with a given bundle identifier lives. The first lookup walks every
 * application root once and indexes each readable bundle by identifier. The index is kept for
 * later lookups on the same locator. An identifier missing from the index is tried as the name of
 * a desktop entry file in the Linux entry folders.
 */
#include "host/apps/AppLocator.h"

#include "core/Paths.h"
#include "host/apps/AppBundle.h"
#include "host/apps/AppInventory.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/EntryFolders.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"

namespace ferrow {
namespace {

std::map<std::string, std::string> indexBundles(std::stop_token stop) {
    std::map<std::string, std::string> bundles;
    for (const std::string& root : AppInventory::roots()) {
        FileWalker::walk(
            root,
            [&](const FileWalker::Visit& visit) {
                // Each folder is visited again after its children, and that second visit decides
                // nothing.
                if (visit.kind == FileWalker::VisitKind::directoryPost) {
                    return FileWalker::Decision::proceed;
                }
                // Level 0 is the root, which is never taken as a bundle even when its name has the
                // extension.
                if (visit.level() > 0 && apptext::hasExtension(visit.path(), "app")) {
                    if (const auto bundle = AppBundle::open(visit.path())) {
                        // emplace keeps the first path found for an identifier, and later bundles
                        // with the same identifier are ignored.
                        bundles.emplace(bundle->identifier, visit.path());
                    }
                    // The walk never descends into a bundle, whether it opened or not.
                    return FileWalker::Decision::skipChildren;
                }
                return visit.level() >= AppLocator::maxDepth ? FileWalker::Decision::skipChildren
                                                             : FileWalker::Decision::proceed;
            },
            stop);
    }
    return bundles;
}

} // namespace

AppLocator::AppLocator(std::stop_token stop) : stop_(std::move(stop)) {}

std::optional<std::string> AppLocator::applicationPath(const std::string& bundleID) {
    if (bundleID.empty()) {
        return std::nullopt;
    }
    if (!bundles_) {
        // Built once per locator and reused, so bundles installed after the first lookup are not
        // in the index.
        bundles_ = indexBundles(stop_);
    }
    if (const auto found = bundles_->find(bundleID); found != bundles_->end()) {
        return found->second;
    }
    // Rejects identifiers containing '/' or NUL, so the entry name cannot leave its folder.
    if (!isSinglePathComponent(bundleID + ".desktop")) {
        return std::nullopt;
    }
    // Folders are tried in order, and the first existing entry wins.
    for (const std::string& folder : linuxapps::applicationEntryFolders()) {
        const std::string entry = paths::appending(folder, bundleID + ".desktop");
        if (paths::exists(entry)) {
            return entry;
        }
    }
    return std::nullopt;
}

} // namespace ferrow
