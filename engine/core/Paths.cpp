/*
 * Path operations done purely on the text. Containment checks demand that a prefix match end at a
 * component boundary, and isSameOrInsideAny walks up one parent at a time, looking each ancestor
 * up in the set.
 */
#include "core/Paths.h"

namespace ferrow::paths {

std::string abbreviatedPath(std::string_view path, std::string_view homeFolder) {
    const std::string base = normalized(homeFolder);
    // Only the home is normalised, not `path`. An empty or root home would turn every absolute
    // path into "~...", so it is left alone. Example: home "/home/al/", path "/home/al/docs" gives
    // base "/home/al" and "~/docs".
    if (base.empty() || base == "/" || !isSameOrInside(path, base)) {
        return std::string(path);
    }
    std::string_view rest = path.substr(base.size());
    return "~" + std::string(rest);
}

std::string normalized(std::string_view path) {
    std::string result;
    result.reserve(path.size());
    const bool absolute = !path.empty() && path.front() == '/';
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view component = path.substr(start, end - start);
        // ".." is kept as written, never resolved; "//a/./b/" becomes "/a/b".
        if (!component.empty() && component != ".") {
            // An absolute path gets "/" before every component, a relative one only between them.
            if (!result.empty() || absolute) {
                result += '/';
            }
            result.append(component);
        }
        start = end + 1;
    }
    if (result.empty()) {
        // A path of only slashes stays "/", one of only "." and slashes becomes ".", and empty
        // stays empty.
        return absolute ? "/" : (path.empty() ? "" : ".");
    }
    return result;
}

bool isSameOrInside(std::string_view path, std::string_view folder) {
    // The root needs its own case: the boundary test below would look for a "/" after the first
    // one.
    if (folder == "/") {
        return !path.empty() && path.front() == '/';
    }
    if (!path.starts_with(folder)) {
        return false;
    }
    // "/home/alice" against "/home/al" fails here, since the next character is 'i'.
    return path.size() == folder.size() || path[folder.size()] == '/';
}

bool isStrictlyInside(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        // At least one character must follow the root.
        return path.size() > 1 && path.front() == '/';
    }
    // Requires a character after the separating "/", so "/a/" is not strictly inside "/a".
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/';
}

bool isSameOrInsideAny(const std::string& path, const std::set<std::string>& folders) {
    for (std::string current = path;; current = parent(current)) {
        if (folders.contains(current)) {
            return true;
        }
        // The root is looked up before the walk stops there; a relative path ends once parent
        // gives ".".
        if (current.size() <= 1 || current.front() != '/') {
            return false;
        }
    }
}

std::string parent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    // "/a" and "/" itself both have the root as parent.
    if (slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

std::string lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return std::string(path);
    }
    return std::string(path.substr(slash + 1));
}

std::string appending(std::string_view folder, std::string_view name) {
    std::string result(folder);
    // An empty folder gives "/name".
    if (result.empty() || result.back() != '/') {
        result += '/';
    }
    result.append(name);
    return result;
}

} // namespace ferrow::paths
