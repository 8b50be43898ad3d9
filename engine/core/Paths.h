#pragma once

#include <set>
#include <string>
#include <string_view>

// Path utilities shared by the whole engine, worked out on the text alone (no system call: the
// home folder and the file system's answers are in platform/HomePaths.h and
// platform/fs/PathChecks.h). Paths are absolute POSIX paths held as raw bytes. Every comparison
// works on whole path components: "/home/al" is not inside "/home/alice".
namespace ferrow::paths {

// The path with `home` shown as "~" ("~" for the home itself); otherwise unchanged.
std::string abbreviatedPath(std::string_view path, std::string_view home);

// Collapses repeated "/" and drops a trailing "/" (the root stays "/"); "." components go.
std::string normalized(std::string_view path);

// Whether `path` is `folder` itself or lies below it, comparing whole components.
bool isSameOrInside(std::string_view path, std::string_view folder);
// Whether `path` lies strictly below `folder`, comparing whole components.
bool isStrictlyInside(std::string_view path, std::string_view folder);
// Whether the normalised absolute `path` is one of the normalised `folders` or lies below one.
bool isSameOrInsideAny(const std::string& path, const std::set<std::string>& folders);

// The folder holding the item ("/" for a top-level item and for "/").
std::string parent(std::string_view path);
// The last component ("" for "/").
std::string lastComponent(std::string_view path);
// `folder` + "/" + `name`, without doubling the "/" after the root.
std::string appending(std::string_view folder, std::string_view name);

} // namespace ferrow::paths
