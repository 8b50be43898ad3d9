/*
 * Walks a folder as a cloud status source for a computer without a cloud-drive provider: every
 * entry below the root is reported to the visitor as a plain local item, and no item is ever a
 * cloud item. Folders with a package extension are flagged as packages. The visitor's Descend
 * answer for a folder decides whether its children are walked, and keepGoing is asked before each
 * item. Every eviction is refused with one fixed reason.
 */
#include "host/clouddrive/LocalCloudStatus.h"

#include <array>
#include <string_view>

#include <sys/stat.h>

#include "core/Paths.h"
#include "host/walker/FileWalker.h"

namespace ferrow {
namespace {

// Folders that documents and applications keep as one item.
constexpr std::array<std::string_view, 10> packageExtensions{
    ".app",   ".bundle",  ".framework", ".plugin",        ".rtfd",
    ".pages", ".numbers", ".key",       ".photoslibrary", ".xcarchive"};

// The name must be longer than the extension, so "Notes.rtfd" is a package but a folder named just
// ".rtfd" is not.
bool isPackageName(std::string_view name) {
    for (const auto extension : packageExtensions) {
        if (name.size() > extension.size() && name.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool LocalCloudStatus::enumerate(const std::string& root,
                                 const std::function<Descend(const CloudItem&)>& visit,
                                 const std::function<bool()>& keepGoing) const {
    using Decision = FileWalker::Decision;
    FileWalker::walk(root, [&](const FileWalker::Visit& walked) {
        // A post-order visit brings no new item, so the walk just goes on.
        if (walked.kind == FileWalker::VisitKind::directoryPost) {
            return Decision::proceed;
        }
        // The root itself is never passed to the visitor; a folder root is entered, and a root
        // that is not a folder ends the walk with nothing listed.
        if (walked.level() == 0) {
            return walked.kind == FileWalker::VisitKind::directoryPre ? Decision::proceed
                                                                      : Decision::stop;
        }
        // A false answer ends the whole walk, not just this folder.
        if (!keepGoing()) {
            return Decision::stop;
        }
        const auto& entry = walked.entry;
        CloudItemStatus status;
        status.isRegularFile = S_ISREG(entry.mode);
        status.totalAllocatedSize = entry.allocatedSize;
        status.contentModified = entry.modified;
        status.contentAccessed = entry.accessed;
        // No provider: nothing here is a cloud item and no item has a downloading status.
        status.isCloudItem = false;
        const bool isFolder = walked.kind == FileWalker::VisitKind::directoryPre;
        const CloudItem item{entry.path, status,
                             isFolder && isPackageName(paths::lastComponent(entry.path))};
        const Descend descend = visit(item);
        // A "no" only matters for folders; after a file the walk proceeds whatever the visitor
        // answered.
        return isFolder && descend == Descend::no ? Decision::skipChildren : Decision::proceed;
    });
    // Reports success whether or not keepGoing or a root that is not a folder cut the walk short.
    return true;
}

// The path is ignored and nothing on disk is touched; each call gives the same reason.
std::optional<std::string> LocalCloudStatus::evict(const std::string&) const {
    return std::string(noProviderReason);
}

} // namespace ferrow
