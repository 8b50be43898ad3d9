#include "host/trashbin/TrashListing.h"

#include <cerrno>
#include <memory>
#include <string_view>

#include <dirent.h>

namespace ferrow {

std::optional<std::vector<std::string>> trashEntryNames(const std::string& files) {
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(files.c_str()), ::closedir);
    if (!stream) {
        if (errno == ENOENT) {
            return std::vector<std::string>{};
        }
        return std::nullopt;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    if (errno != 0) {
        return std::nullopt;
    }
    return names;
}

} // namespace ferrow
