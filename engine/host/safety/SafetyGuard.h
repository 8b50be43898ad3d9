#pragma once

#include <array>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace ferrow {

// Decides whether a path may be removed at all. Every item moved to the Trash or deleted as
// administrator passes `validate` first. It refuses relative paths, paths that climb with "..",
// the protected system and home folders themselves, everything under the system's own folders,
// the user's keychains and keys, mount points, and items whose parent folder is reached through a
// symbolic link other than the one leading to the home. It touches the file system only to
// resolve links in the parent path and to look at the item itself.
struct SafetyGuard {
    // A refused path, carrying the path as standardized ("." and ".." resolved, "/" runs
    // collapsed, a trailing "/" kept).
    class Violation : public std::exception {
    public:
        enum class Kind { relative, protectedLocation, traversal };

        static Violation relative(std::string path);
        static Violation protectedLocation(std::string path);
        static Violation traversal(std::string path);

        Kind kind() const { return kind_; }
        const std::string& path() const { return path_; }
        // "Refused a relative path: ", "Refused a protected location: " or "Refused a path that
        // leaves its folder: ", followed by the path.
        const std::string& description() const { return description_; }
        // The same without the path, for a failure line that names the item beside its reason.
        std::string reason() const;
        const char* what() const noexcept override { return description_.c_str(); }

    private:
        Violation(Kind kind, std::string path);

        Kind kind_;
        std::string path_;
        std::string description_;
    };

    // Nothing under these may be removed; tested in this order.
    static constexpr std::array<std::string_view, 8> protectedPrefixes{
        "/System/", "/usr/bin/", "/usr/sbin/",       "/usr/lib/",
        "/bin/",    "/sbin/",    "/private/var/db/", "/Library/Apple/"};

    // The folders that may never be removed themselves (what lies inside them may, unless another
    // rule refuses it): the system's and the current home folder's, as the current environment
    // names them. Built once per environment.
    static std::shared_ptr<const std::set<std::string>> protectedExact();

    // Returns when the item at the absolute `path` may be removed; throws Violation otherwise.
    // An item whose parent is reached through a link is judged by its real path too. Safe to
    // call from several threads at once.
    static void validate(const std::string& path);

    // The rules of `validate` that do not resolve links, for a removal that never passes through
    // one (it opens every folder on the way without following links and fails on a link): the
    // path is absolute and does not climb, and is neither a protected location of the current
    // environment nor a mount point. Run as the superuser, whose environment knows no user's
    // home, this checks again the system's own locations. Throws Violation.
    static void validateUnresolved(const std::string& path);

    // The form of an item's path that a removal judges and then uses for everything it does: an
    // absolute path without repeated "/", "." components or a trailing "/" (so "folder/link/" and
    // "folder/link/." name the link itself, never the folder it leads to). Any other text is
    // returned as given, for `validate` to refuse.
    static std::string itemPath(const std::string& path);
};

} // namespace ferrow
