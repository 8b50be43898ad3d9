#pragma once

#include "platform/fs/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

namespace ferrow::clutter {

// What the walk saw of a file: the content read later must belong to the same file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t length = 0; // logical length in bytes

    bool operator==(const FileIdentity&) const = default;
};

// A regular file opened for reading its content: a `platform::RegularFile` whose last component is
// never a link. Opening never blocks on a FIFO or device, and does not change the file's access
// time where the system allows it (the owner or a privileged process).
class ContentFile {
public:
    // Nothing when the path cannot be opened, is not a regular file, or (when `expected` is
    // given) no longer is the file the walk saw: another device, inode or length. A path too long
    // to be named at once is opened relative to its folder.
    static std::optional<ContentFile> open(const std::string& path,
                                           const std::optional<FileIdentity>& expected = {});

    std::int64_t length() const { return file_.size(); }

    // Reads up to `size` bytes at the current position; the count read, 0 at the end, -1 on
    // an error.
    std::int64_t read(void* buffer, std::size_t size);
    // Reads exactly `size` bytes at `offset`; false on an error or an early end.
    bool readExactly(void* buffer, std::size_t size, std::int64_t offset);
    // Announces that the whole file will be read from start to end.
    void adviseSequential();

private:
    explicit ContentFile(platform::RegularFile file) : file_(std::move(file)) {}

    platform::RegularFile file_;
};

} // namespace ferrow::clutter
