#pragma once

#include <string>

namespace brimvale::helper {

inline constexpr int removedStatus = 0;
inline constexpr int someFailedStatus = 1;
inline constexpr int refusedStatus = 2;

// Reads the NUL-separated paths from `input` to its end and removes them one after the other,
// writing one answer line per path to `output` as soon as that path is done. The helper trusts
// none of them: a path is refused, with its reason, unless it lies below `root` (the folder
// standing for "/", systemRoot()) directly inside one of the system folders the administrator's
// cleanup rules empty and its rule offers its name (adminRemovalRefusal), reached without a link,
// and passes the removal gate's rules that need no link resolved (no protected location, no mount
// point). The removal itself opens every folder from `root` down without following links, fails
// on a link on the way and never leaves the item's file system.
//
// Returns removedStatus or someFailedStatus; refusedStatus, with the reason on standard error and
// nothing removed, when the input cannot be read, is longer than adminremoval::maximumInputBytes,
// holds no path, or ends inside one. Before each removal, and after each answer, makes sure the
// answer can reach its reader: once `output` is closed, no longer read or fails a write, it stops
// with refusedStatus and removes nothing more, so that nothing is removed without its answer.
int removeItems(int input, int output, const std::string& root);

} // namespace brimvale::helper
