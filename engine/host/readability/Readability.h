#pragma once

#include "platform/Environment.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrow {

// A folder a scan needs that this user cannot list, and why ("owned by root").
struct UnreadableFolder {
    std::string path;
    std::string reason;

    bool operator==(const UnreadableFolder&) const = default;
};

// Which of the folders the scans read this user cannot read. Nothing grants more here: a folder
// that belongs to root or another user, or whose permissions keep its owner out, stays closed, and
// its contents are missing from every scan.
namespace readability {

// The folders probed, sorted and without repeats: the home folder and the folders directly in it,
// the XDG cache, config, data and state folders and the folders directly in them, the photo
// library, and every folder the junk rules look at on this desktop, with, for a location that
// stands for several folders ("/var/log/*"), every folder at that place. Links are not followed.
std::vector<std::string> probedFolders(const platform::Environment& environment);

// Why this user cannot list the folder; nothing when it can, when nothing is there, when it is no
// folder or a link, or when a folder above it is already closed (that one is reported).
std::optional<std::string> whyUnreadable(const std::string& folder);

// The folders among `folders` this user cannot list, in their order.
std::vector<UnreadableFolder> unreadableAmong(const std::vector<std::string>& folders);

// The probe over the current environment's folders.
std::vector<UnreadableFolder> unreadableFolders();

} // namespace readability
} // namespace ferrow
