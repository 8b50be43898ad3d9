#include "host/photos/ScannedPhotos.h"

#include <map>
#include <mutex>
#include <utility>

#include <sys/stat.h>

namespace ferrow::scannedphotos {
namespace {

struct Records {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Stamp> stamps;
};

Records& records() {
    static Records instance;
    return instance;
}

} // namespace

void remember(const std::string& root, const std::string& localIdentifier, const Stamp& stamp) {
    Records& all = records();
    std::lock_guard lock(all.mutex);
    all.stamps.insert_or_assign({root, localIdentifier}, stamp);
}

std::optional<Stamp> recorded(const std::string& root, const std::string& localIdentifier) {
    Records& all = records();
    std::lock_guard lock(all.mutex);
    const auto found = all.stamps.find({root, localIdentifier});
    if (found == all.stamps.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<Stamp> current(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return Stamp{info.st_size, info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

} // namespace ferrow::scannedphotos
