#pragma once

#include <optional>
#include <string_view>
#include <system_error>

namespace ferrow {

// Why an item a removal was asked for stayed where it was (or, for Put Back, stayed in the Trash),
// for callers that act on the reason; the failure's text says it to the user.
enum class FailureKind {
    missing,            // nothing is at the path (any more)
    permission,         // this user may not change the item or the folder holding it
    busy,               // the item is in use: mounted on, running, or its program is running
    crossesDevice,      // the move would leave the item's file system
    needsAdministrator, // the work needs the administrator, who was not asked or said no
    refused,            // the removal gate refused it: a protected location, a link on the way
    occupied,           // something else stands where the item was to go
    toolMissing,        // the command that removes it is not installed
    toolFailed,         // the command that removes it ran and failed
    other,
};

// The kind of a system error: a missing file or folder on the way, denied permission, a busy
// item, a move across file systems, an item already there; anything else is `other`.
FailureKind failureKindOf(std::error_code error);

// "missing", "permission", "busy", ...: the form written between processes.
std::string_view rawValue(FailureKind kind);
// The kind of an exact raw value; nothing for any other text.
std::optional<FailureKind> failureKindFromRawValue(std::string_view raw);

} // namespace ferrow
