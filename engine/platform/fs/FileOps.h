#pragma once

#include <string>
#include <system_error>

namespace ferrow::platform {

// Moves `from` to `to` without ever replacing anything at `to` (renameat2 with
// RENAME_NOREPLACE). On a file system that lacks that flag, a non-folder is moved by linking and
// unlinking, and a folder by a plain rename only while nothing is at `to`. Returns the error, or
// none on success; an occupied `to` gives "File exists".
[[nodiscard]] std::error_code renameNoReplace(const std::string& from, const std::string& to);
// The same for the item `from` of the open folder `fromFolder` (a path relative to it).
[[nodiscard]] std::error_code renameNoReplace(int fromFolder, const std::string& from,
                                              const std::string& to);

// Deletes the item at `path` for good, a folder with everything in it. Links are removed, never
// followed; the walk never leaves the item's file system. Folders of the user that deny writing
// or listing are opened up first. Works relative to open folders, keeping only a few open, so no
// depth or path length is too much. Goes on past failures and returns the first error met (none
// when the item is gone). The folder holding the item is opened as its path names it.
[[nodiscard]] std::error_code removeItem(const std::string& path);

// Deletes the item at `path` for good as `removeItem` does, reaching it without any link below
// `base`: `path` lies strictly inside `base`, both absolute and written without ".", ".." or
// empty components, or a trailing "/" (else "Invalid argument"). `base` is opened as its path
// names it, then each folder below it down to the item's parent without following links; a link
// on the way fails with "Too many levels of symbolic links" and removes nothing. The item itself
// may be a link, which is removed.
[[nodiscard]] std::error_code removeItemBelow(const std::string& base, const std::string& path);

// Writes the whole text to the open file descriptor, going on after interruptions.
[[nodiscard]] std::error_code writeAll(int descriptor, const std::string& text);

// Replaces the file at `path` with `contents` atomically: written to a new file beside it with
// the permission bits `mode`, flushed to disk, then renamed over the old one. On failure the old
// file stays.
[[nodiscard]] std::error_code
writeFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0600);

// Creates the folder and every missing parent with the given mode; an existing folder is fine.
[[nodiscard]] std::error_code makeFolders(const std::string& path, unsigned mode = 0700);

} // namespace ferrow::platform
