/*
 * Turns what was found about a Trash folder, or about where an item lies relative to one, into the
 * sentence shown as a refusal. Each function gives nothing when the folder or the item is
 * accepted.
 */
#include "host/trash/TrashRefusals.h"

#include "host/safety/SafetyGuard.h"
#include "platform/HomePaths.h"

namespace ferrow {

std::string describe(const platform::TrashFolderFault& fault) {
    using Kind = platform::TrashFolderFault::Kind;
    const std::string shown = paths::abbreviatedPath(fault.path);
    switch (fault.kind) {
    case Kind::link:
        return "Refused the Trash folder " + shown + ": it is a link.";
    case Kind::notFolder:
        return "Refused the Trash folder " + shown + ": it is not a folder.";
    case Kind::notOwned:
        return "Refused the Trash folder " + shown + ": it does not belong to you.";
    case Kind::unreadable:
        // An unreadable folder falls through to the wording that says the folder could not be
        // checked.
        break;
    }
    return "Could not check the Trash folder " + shown + ".";
}

std::optional<std::string> trashFolderRefusal(const platform::TrashFolder& folder, uid_t uid) {
    if (const auto fault = platform::trashFolderFault(folder, uid)) {
        return describe(*fault);
    }
    return std::nullopt;
}

std::optional<std::string> trashItemRefusal(const platform::TrashHolding& holding,
                                            const std::string& path, const std::string& named) {
    // Gives the refusal's reason when the checked path is the one the caller named, and its
    // description otherwise.
    const auto said = [&](const SafetyGuard::Violation& refusal) {
        return path == named ? refusal.reason() : refusal.description();
    };
    using Kind = platform::TrashHolding::Kind;
    switch (holding.kind) {
    case Kind::held:
        return std::nullopt;
    case Kind::folderRefused:
        return describe(*holding.fault);
    case Kind::linkOnTheWay:
        return said(SafetyGuard::Violation::traversal(path));
    // An item lying outside any Trash folder falls through and is refused as a protected location.
    case Kind::outside:
        break;
    }
    return said(SafetyGuard::Violation::protectedLocation(path));
}

} // namespace ferrow
