/*
 * Reads an item's ".trashinfo" with a size cap, parses it as a desktop-entry key file, and turns
 * the decoded Path into an absolute location.
 */
#include "platform/trash/TrashInfo.h"

#include "core/Text.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/RegularFile.h"

namespace ferrow::platform {
namespace {

constexpr char group[] = "Trash Info";
// A real ".trashinfo" is a few hundred bytes; a path cannot make it longer than this.
constexpr std::size_t maximumBytes = 64 * 1024;

} // namespace

std::optional<TrashInfo> readTrashInfo(const TrashFolder& folder, const std::string& name) {
    // An empty name, or one with "/", would reach outside the `info` folder, so it is refused.
    if (name.empty() || name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const auto text = readRegularFile(folder.info + "/" + name + ".trashinfo", maximumBytes);
    if (!text) {
        return std::nullopt;
    }
    const KeyFile file = KeyFile::parse(*text, KeyFile::Syntax::desktopEntry);
    const auto path = file.value(group, "Path");
    const auto date = file.value(group, "DeletionDate");
    if (!path || path->empty() || !date) {
        return std::nullopt;
    }
    std::string original = percentDecoded(*path);
    // A relative Path is taken against the volume: topdir "/media/usb" and Path "docs/a.txt" give
    // "/media/usb/docs/a.txt". The home Trash's empty topdir gives "/docs/a.txt".
    if (original.front() != '/') {
        const std::string top = folder.topdir == "/" ? std::string() : folder.topdir;
        original = top + "/" + original;
    }
    return TrashInfo{std::move(original), *date};
}

} // namespace ferrow::platform
