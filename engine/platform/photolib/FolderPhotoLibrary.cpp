/*
 * Lists and resolves the assets of a library kept as a plain folder. fetchAssets walks the tree
 * without following links and skips dot-folders and files the index marks hidden. It describes
 * each remaining regular file with readAsset and marks favourites from an index read once per
 * walk. path first checks an identifier lexically with checkIdentifier, then compares the real
 * folder with the real root, so a link cannot lead outside. asset builds on path and reads the
 * index again for both marks.
 */
#include "platform/photolib/FolderPhotoLibrary.h"

#include "platform/Environment.h"
#include "platform/fs/RealPath.h"
#include "platform/photolib/AssetReader.h"
#include "platform/photolib/LibraryIndex.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

namespace fs = std::filesystem;

bool isSameOrBelow(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return true;
    }
    // The slash check keeps "/photos2/a.jpg" from counting as below "/photos". Reading
    // path[folder.size()] stays in bounds because a longer path that starts with folder has that
    // character.
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

// Refuses identifiers that could name anything but an item below the root; tells whether the
// identifier passes through a folder the library skips.
bool checkIdentifier(const std::string& identifier) {
    const auto refuse = [&](const char* why) {
        throw PhotoLibraryError("Refused the photo identifier \"" + identifier + "\": " + why);
    };
    if (identifier.empty()) {
        refuse("it is empty");
    }
    if (identifier.find('\0') != std::string::npos) {
        refuse("it holds a zero byte");
    }
    if (identifier.front() == '/') {
        refuse("it is an absolute path");
    }
    bool skipped = false;
    std::size_t start = 0;
    // Looping while start <= size also visits the part after a final slash, so "a/" yields an
    // empty component and is refused, as is "a//b".
    while (start <= identifier.size()) {
        const auto slash = std::min(identifier.find('/', start), identifier.size());
        const std::string_view component(identifier.data() + start, slash - start);
        if (component.empty() || component == "." || component == "..") {
            refuse("it leaves the library's folder");
        }
        // Only folder components count here: "Trips/.cache/a.jpg" is marked skipped, while a file
        // named ".a.jpg" directly in the root is not.
        if (slash < identifier.size() && component.front() == '.') {
            skipped = true;
        }
        start = slash + 1;
    }
    return !skipped;
}

} // namespace

FolderPhotoLibrary::FolderPhotoLibrary(std::string root) : root_(std::move(root)) {
    // "/pics/" becomes "/pics", but "/" stays whole, so identifiers are always cut after root_
    // plus one slash.
    while (root_.size() > 1 && root_.back() == '/') {
        root_.pop_back();
    }
}

FolderPhotoLibrary FolderPhotoLibrary::current() {
    return FolderPhotoLibrary(Environment::current()->picturesFolder);
}

std::vector<PhotoAsset> FolderPhotoLibrary::fetchAssets(std::stop_token stop) const {
    std::vector<PhotoAsset> assets;
    const LibraryIndex index = LibraryIndex::read(root_);
    // With root "/" the prefix stays "/" rather than "//", so "/a.jpg" gives the identifier
    // "a.jpg".
    const std::string prefix = root_ == "/" ? "/" : root_ + "/";
    // Folder by folder: a folder that cannot be listed, or whose listing fails part-way, is
    // passed over (or ends there) and the walk goes on with the others.
    std::vector<fs::path> folders{fs::path(root_)};
    while (!folders.empty() && !stop.stop_requested()) {
        const fs::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        // Folders are taken from the back, so the walk goes depth first; the sort below makes the
        // final order independent of it.
        fs::directory_iterator items(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && items != fs::directory_iterator(); items.increment(error)) {
            if (stop.stop_requested()) {
                break;
            }
            const fs::directory_entry& entry = *items;
            const std::string name = entry.path().filename().string();
            std::error_code statusError;
            // symlink_status does not follow links, so a link to a file or folder is neither
            // regular nor a directory and is skipped.
            const fs::file_status status = entry.symlink_status(statusError);
            if (statusError) {
                continue;
            }
            if (fs::is_directory(status)) {
                if (!name.starts_with('.')) {
                    folders.push_back(entry.path());
                }
                continue;
            }
            if (!fs::is_regular_file(status)) {
                continue;
            }
            const std::string path = entry.path().string();
            const std::string identifier = path.substr(prefix.size());
            // Hidden files are passed over before readAsset, so they are never opened.
            if (index.hidden.contains(identifier)) {
                continue;
            }
            if (auto asset = readAsset(path, identifier)) {
                asset->isFavorite = index.favorites.contains(identifier);
                assets.push_back(std::move(*asset));
            }
        }
    }
    // Identifiers are unique within one walk, so assets with equal dates still come out in one
    // fixed order.
    std::stable_sort(assets.begin(), assets.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
        if (a.creationDate != b.creationDate) {
            return a.creationDate < b.creationDate;
        }
        return a.localIdentifier < b.localIdentifier;
    });
    return assets;
}

std::optional<std::string> FolderPhotoLibrary::path(const std::string& localIdentifier) const {
    const bool visible = checkIdentifier(localIdentifier);
    // For root "/pics" and "Trips/a.jpg" this is "/pics/Trips/a.jpg", whose folder "/pics/Trips"
    // is resolved next. The slash added here guarantees that rfind finds one.
    const std::string full = (root_ == "/" ? "" : root_) + "/" + localIdentifier;
    const auto realRoot = realPath(root_);
    const auto realFolder = realPath(full.substr(0, full.rfind('/')));
    // A folder that does not exist gives nothing rather than an error.
    if (!realRoot || !realFolder) {
        return std::nullopt;
    }
    if (!isSameOrBelow(*realFolder, *realRoot)) {
        throw PhotoLibraryError("Refused the photo identifier \"" + localIdentifier +
                                "\": its folder lies outside the library's folder");
    }
    struct stat status {};
    // The containment check comes first, so an identifier in a skipped folder that reaches outside
    // still throws. lstat does not follow a link, so a link named like a photo is no asset.
    if (!visible || ::lstat(full.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        mediaTypeOfName(localIdentifier) == PhotoMediaType::unknown) {
        return std::nullopt;
    }
    return full;
}

std::optional<PhotoAsset> FolderPhotoLibrary::asset(const std::string& localIdentifier) const {
    const auto full = path(localIdentifier);
    if (!full) {
        return std::nullopt;
    }
    auto asset = readAsset(*full, localIdentifier);
    if (asset) {
        // The index is read afresh on each call, and unlike fetchAssets a hidden asset is returned
        // with isHidden set.
        const LibraryIndex index = LibraryIndex::read(root_);
        asset->isFavorite = index.favorites.contains(localIdentifier);
        asset->isHidden = index.hidden.contains(localIdentifier);
    }
    return asset;
}

} // namespace ferrow::platform
