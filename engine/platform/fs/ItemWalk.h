#pragma once

#include <stop_token>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace ferrow::platform {

// What a walk over one item's tree does with what it meets. Each call gets the open folder that
// holds the item met and the item's name in it; the descriptor is the walk's own and only valid
// during the call.
class ItemVisitor {
public:
    virtual ~ItemVisitor() = default;

    // Anything but a folder: a file, a link (never followed), a pipe, a socket, a device.
    [[nodiscard]] virtual std::error_code item(int folder, const std::string& name,
                                               const struct stat& info) = 0;
    // A folder of another file system than the walked item's; never entered.
    [[nodiscard]] virtual std::error_code otherDevice(int folder, const std::string& name,
                                                      const struct stat& info) = 0;
    // A folder of the item's file system, just before it is opened.
    virtual void entering(int folder, const std::string& name, const struct stat& info) = 0;
    // A folder after everything in it was met, or after it could not be opened or listed:
    // `inside` is the first error met in it (none when all went well).
    [[nodiscard]] virtual std::error_code left(int folder, const std::string& name,
                                               std::error_code inside) = 0;
};

// Walks the item `name` of the open folder `folder`, depth first, the item itself last when it is
// a folder. Links are never followed and the walk stays on the item's file system. Works relative
// to open folders, so no depth and no path length is too much, and keeps only a few folders open
// at any depth: a folder closed on the way is opened again from the nearest one still open, one
// name at a time without following links, and must be the very folder it was (same device and
// inode), else what is left of it is not walked. Goes on past failures and returns the first
// error met (of a folder: its `left` result), or "Operation canceled" once `stop` is requested.
[[nodiscard]] std::error_code walkItem(int folder, const std::string& name, ItemVisitor& visitor,
                                       std::stop_token stop = {});

} // namespace ferrow::platform
