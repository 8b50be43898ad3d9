#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace ferrow::platform {

// Whether opening a path follows a link in its last component (links before it are always
// followed). Following is safe from hanging too: what the link leads to must still be a regular
// file.
enum class LastLink { refuse, follow };

// A regular file opened for reading. Opening never blocks and never takes a terminal as the
// controlling one: a pipe, socket, device or folder is refused, also at the end of a link. The
// file is read without changing its access time where the system allows it (its owner or a
// privileged process). Closed when the object goes away.
class RegularFile {
public:
    // Nothing when the path cannot be opened or is not a regular file; the last component may
    // not be a link unless `lastLink` says to follow it.
    static std::optional<RegularFile> open(const std::string& path,
                                           LastLink lastLink = LastLink::refuse);
    // The same for `name` relative to the open folder `folder` (or AT_FDCWD).
    static std::optional<RegularFile> openAt(int folder, const std::string& name,
                                             LastLink lastLink = LastLink::refuse);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return descriptor_; }
    const struct stat& status() const { return status_; }
    // The size when it was opened, as the file system reports it (0 for most kernel files).
    std::int64_t size() const { return status_.st_size; }

    // Reads up to `length` bytes at the current position and moves past them: the count read,
    // 0 at the end of the file, nothing on an error.
    [[nodiscard]] std::optional<std::size_t> read(void* buffer, std::size_t length);
    // Reads up to `length` bytes at `offset` (fewer at the end of the file); false on an error.
    [[nodiscard]] bool readAt(std::int64_t offset, void* buffer, std::size_t length,
                              std::size_t& got) const;
    // The first `length` bytes of the file (fewer when it is shorter); empty on an error.
    std::string readPrefix(std::size_t length) const;

private:
    RegularFile(int descriptor, const struct stat& status);
    int descriptor_ = -1;
    struct stat status_ {};
};

// The whole text of a small regular file, read to its end (not by the size it reports). Nothing
// when it cannot be opened as a `RegularFile` (a pipe, device, folder, or a link unless
// followed), cannot be read, or holds more than `maxBytes`.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           LastLink lastLink = LastLink::refuse);

// The first `maxBytes` of a regular file (all of a shorter one) under the same conditions, for
// files that may be longer than what is wanted of them. Read to the end rather than by the size
// the file reports, so kernel files (/proc, /sys), which report 0, read whole.
std::optional<std::string> readRegularFilePrefix(const std::string& path, std::size_t maxBytes,
                                                 LastLink lastLink = LastLink::refuse);

} // namespace ferrow::platform
