#pragma once

namespace brimvale::helper {

inline constexpr int removedStatus = 0;
inline constexpr int someFailedStatus = 1;
inline constexpr int refusedStatus = 2;

// Reads the NUL-separated paths from `input` to its end and removes them one after the other,
// writing one answer line per path to `output` as soon as that path is done. A path is refused
// unless it is absolute and normalised (no "." or "..", no repeated or trailing "/") and passes
// the removal gate's rules that need no link resolved (no protected location, no mount point).
// The removal itself opens every folder from "/" down without following links, fails on a link
// on the way and never leaves the item's file system.
//
// Returns removedStatus or someFailedStatus; refusedStatus, with the reason on standard error and
// nothing removed, when the input cannot be read, holds no path, or ends inside one. Stops at once
// when an answer cannot be written, so that nothing is removed without its answer.
int removeItems(int input, int output);

} // namespace brimvale::helper
