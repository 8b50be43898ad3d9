#include "platform/fs/ItemWalk.h"

#include "platform/fs/FolderListing.h"
#include "platform/fs/OpenFolder.h"
#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>

namespace ferrow::platform {
namespace {

// Folders a walk keeps open at once, besides the one it was given. Far below the usual limit of
// open files, also with several walks at once.
constexpr std::size_t mostOpenFolders = 32;

std::error_code lastError() {
    return {errno, std::system_category()};
}

void keepFirst(std::error_code& first, std::error_code error) {
    if (error && !first) {
        first = error;
    }
}

class Walk {
public:
    Walk(int root, ItemVisitor& visitor, std::stop_token stop)
        : root_(root), visitor_(visitor), stop_(std::move(stop)) {}

    std::error_code run(const std::string& name) {
        struct stat info {};
        if (::fstatat(root_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return lastError();
        }
        device_ = info.st_dev;
        if (const auto done = visit(root_, name, info)) {
            return *done;
        }
        std::error_code result;
        while (!folders_.empty()) {
            if (stop_.stop_requested()) {
                return std::make_error_code(std::errc::operation_canceled);
            }
            if (folders_.back().next < folders_.back().names.size()) {
                step();
                continue;
            }
            const std::error_code outcome = leave();
            if (folders_.empty()) {
                result = outcome;
            } else {
                keepFirst(folders_.back().first, outcome);
            }
        }
        return result;
    }

private:
    // One folder the walk is inside.
    struct Folder {
        std::string name; // in its parent
        dev_t device = 0;
        ino_t inode = 0;
        UniqueFd descriptor; // closed while the walk is deeper and too many are open
        std::vector<std::string> names;
        std::size_t next = 0;
        std::error_code first;
    };

    // Meets the next item of the innermost folder.
    void step() {
        const std::string name = folders_.back().names[folders_.back().next++];
        std::error_code error;
        const int folder = descriptor(folders_.size(), error);
        if (folder < 0) {
            // The folder is no longer where it was: what is left of it stays.
            Folder& innermost = folders_.back();
            innermost.next = innermost.names.size();
            keepFirst(innermost.first, error);
            return;
        }
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                keepFirst(folders_.back().first, lastError());
            }
            return;
        }
        if (const auto done = visit(folder, name, info)) {
            keepFirst(folders_.back().first, *done);
        }
    }

    // Meets one item of the open folder `folder`: the visitor's result, or nothing when it is a
    // folder the walk has now entered.
    std::optional<std::error_code> visit(int folder, const std::string& name,
                                         const struct stat& info) {
        if (!S_ISDIR(info.st_mode)) {
            return visitor_.item(folder, name, info);
        }
        if (info.st_dev != device_) {
            return visitor_.otherDevice(folder, name, info);
        }
        visitor_.entering(folder, name, info);
        std::error_code error;
        UniqueFd opened = openSubfolder(folder, name, error);
        if (!opened) {
            return visitor_.left(folder, name, error);
        }
        struct stat own {};
        if (::fstat(opened.get(), &own) != 0) {
            return visitor_.left(folder, name, lastError());
        }
        if (own.st_dev != info.st_dev || own.st_ino != info.st_ino) {
            // Another folder took its place meanwhile: leave it alone.
            return std::make_error_code(std::errc::resource_unavailable_try_again);
        }
        FolderListing listing = listFolder(opened.get());
        folders_.push_back(Folder{name, own.st_dev, own.st_ino, std::move(opened),
                                  std::move(listing.names), 0, listing.error});
        opened_.push_back(folders_.size() - 1);
        keepFewOpen(folders_.size(), folders_.size() - 1);
        return std::nullopt;
    }

    // Done with the innermost folder: the visitor's result for it.
    std::error_code leave() {
        Folder finished = std::move(folders_.back());
        folders_.pop_back();
        if (finished.descriptor) {
            opened_.pop_back();
            finished.descriptor.reset();
        }
        std::error_code error;
        const int parent = descriptor(folders_.size(), error);
        if (parent < 0) {
            return finished.first ? finished.first : error;
        }
        return visitor_.left(parent, finished.name, finished.first);
    }

    // The open descriptor of the folder at `depth` (0: the one the walk was given), opened again
    // when it was closed; -1 and the reason when it cannot be, or is no longer the same folder.
    int descriptor(std::size_t depth, std::error_code& error) {
        if (depth == 0) {
            return root_;
        }
        if (folders_[depth - 1].descriptor) {
            return folders_[depth - 1].descriptor.get();
        }
        std::size_t from = depth - 1;
        while (from > 0 && !folders_[from - 1].descriptor) {
            --from;
        }
        for (std::size_t index = from; index < depth; ++index) {
            Folder& folder = folders_[index];
            const int parent = index == 0 ? root_ : folders_[index - 1].descriptor.get();
            UniqueFd opened = openSubfolder(parent, folder.name, error);
            if (!opened) {
                return -1;
            }
            struct stat own {};
            if (::fstat(opened.get(), &own) != 0) {
                error = lastError();
                return -1;
            }
            if (own.st_dev != folder.device || own.st_ino != folder.inode) {
                error = std::make_error_code(std::errc::resource_unavailable_try_again);
                return -1;
            }
            folder.descriptor = std::move(opened);
            opened_.push_back(index);
            keepFewOpen(depth, index);
        }
        return folders_[depth - 1].descriptor.get();
    }

    // Whether the folder at `depth` is one to keep open for reaching the folder at `target` and
    // every folder above it cheaply: the depths that `target` becomes when its lowest set bits
    // are cleared one by one (for 11 that is 11, 10 and 8). Going back up from any depth then
    // opens each folder a few times at most, about log2 of the depth on average.
    static bool isWaypoint(std::size_t depth, std::size_t target) {
        const std::size_t lowest = depth & (~depth + 1);
        return depth > 0 && depth <= target && (target & ~(lowest - 1)) == depth;
    }

    // While too many folders are open, closes one: never `keep` (the folder at the index just
    // opened), the outermost folder that is no waypoint to `target` if there is one, else the
    // outermost.
    void keepFewOpen(std::size_t target, std::size_t keep) {
        while (opened_.size() > mostOpenFolders) {
            auto victim = opened_.end();
            for (auto it = opened_.begin(); it != opened_.end(); ++it) {
                if (*it != keep && !isWaypoint(*it + 1, target)) {
                    victim = it;
                    break;
                }
            }
            if (victim == opened_.end()) {
                victim = opened_.front() != keep ? opened_.begin() : opened_.begin() + 1;
            }
            folders_[*victim].descriptor.reset();
            opened_.erase(victim);
        }
    }

    const int root_;
    ItemVisitor& visitor_;
    const std::stop_token stop_;
    dev_t device_ = 0;
    std::vector<Folder> folders_;     // from the walked item down to the innermost folder
    std::vector<std::size_t> opened_; // indexes of the folders with an open descriptor, ascending
};

} // namespace

std::error_code walkItem(int folder, const std::string& name, ItemVisitor& visitor,
                         std::stop_token stop) {
    return Walk(folder, visitor, std::move(stop)).run(name);
}

} // namespace ferrow::platform
