#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

// A regular file opened for reading its content. Opening never follows a symbolic link, never
// blocks on a FIFO or device, and does not change the file's access time where the system
// allows it (the owner or a privileged process); anything but a regular file is refused.
class ContentFile {
public:
    // Nothing when the path cannot be opened, is not a regular file, or (when `expected` is
    // given) no longer is the file the walk saw: another device, inode or length.
    static std::optional<ContentFile> open(const std::string& path,
                                           const std::optional<FileIdentity>& expected = {});

    ContentFile(ContentFile&& other) noexcept;
    ContentFile& operator=(ContentFile&& other) noexcept;
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;
    ~ContentFile();

    std::int64_t length() const { return length_; }

    // Reads up to `size` bytes at the current position; the count read, 0 at the end, -1 on
    // an error.
    std::int64_t read(void* buffer, std::size_t size);
    // Reads exactly `size` bytes at `offset`; false on an error or an early end.
    bool readExactly(void* buffer, std::size_t size, std::int64_t offset);
    // Announces that the whole file will be read from start to end.
    void adviseSequential();
    // Asks the system to start reading `length` bytes at `offset` now, without waiting for them:
    // reads asked for together reach the disk together on a cold cache.
    void adviseWillNeed(std::int64_t offset, std::int64_t length);

private:
    ContentFile(int descriptor, std::int64_t length) : descriptor_(descriptor), length_(length) {}

    int descriptor_ = -1;
    std::int64_t length_ = 0;
};

} // namespace ferrow::clutter
