#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace ferrow::platform {

// A regular file opened for reading by its raw path: never a link (the last component is not
// followed), never a pipe or device (opening does not block). Closed when the object goes away.
class RegularFile {
public:
    // Nothing when the path cannot be opened or is not a regular file.
    static std::optional<RegularFile> open(const std::string& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return descriptor_; }
    const struct stat& status() const { return status_; }
    std::int64_t size() const { return status_.st_size; }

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

} // namespace ferrow::platform
