#pragma once

#include "platform/photolib/PhotoAsset.h"

#include <exception>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow::platform {

// An identifier the library refuses to turn into a path.
class PhotoLibraryError : public std::exception {
public:
    explicit PhotoLibraryError(std::string description) : description_(std::move(description)) {}
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string description_;
};

// The photo library of this computer: a folder (by default the user's Pictures folder) whose
// photos and videos are its assets, found in every folder below it except folders whose names
// start with "." (nor is a link ever followed). An asset's local identifier is its path relative
// to the root; favourites and hidden assets are marked in the root's index (LibraryIndex).
class FolderPhotoLibrary {
public:
    explicit FolderPhotoLibrary(std::string root);
    // The library at the current environment's Pictures folder.
    static FolderPhotoLibrary current();

    const std::string& root() const { return root_; }

    // Every asset that is not hidden, oldest first (equal dates by identifier). When `stop` is
    // requested the walk ends and the assets found so far come back. A missing root has none.
    std::vector<PhotoAsset> fetchAssets(std::stop_token stop = {}) const;

    // The absolute path of the asset with this identifier, hidden ones included; nothing when no
    // asset of the library has it (no such file, not a regular file, no photo or video, or in a
    // folder the library skips). Throws PhotoLibraryError for an identifier that could name
    // something outside the root: empty, absolute, with an empty, "." or ".." component or a zero
    // byte, or one whose folder reaches outside the root through a link.
    std::optional<std::string> path(const std::string& localIdentifier) const;

    // The asset with this identifier, described as `fetchAssets` describes it; nothing and throws
    // as `path`.
    std::optional<PhotoAsset> asset(const std::string& localIdentifier) const;

private:
    std::string root_;
};

} // namespace ferrow::platform
