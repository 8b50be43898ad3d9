#pragma once

#include "host/clutter/ContentFile.h"
#include "host/clutter/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow::clutter {

// Bytes read per call when digesting or comparing file contents.
inline constexpr std::size_t contentChunk = 256 * 1024;

// Reusable read buffers of one thread.
class ContentBuffer {
public:
    // At least `size` bytes, valid until the next call.
    char* data(std::size_t size);

private:
    std::vector<char> bytes_;
};

// The SHA-256 of the file's first `limit` bytes (all of it without a limit). A read that fails
// part-way ends the reading: the digest covers what was read.
Digest digestContent(ContentFile& file, std::optional<std::int64_t> limit, ContentBuffer& buffer);

// The digest of exactly the first min(limit, length) bytes of a file the walk saw; nothing when
// it cannot be opened, is no longer that file, or cannot be read to that point.
std::optional<Digest> digestOfSeenFile(const std::string& path, const FileIdentity& identity,
                                       std::optional<std::int64_t> limit, ContentBuffer& buffer);
// The same for a file already opened: the digest of exactly its first `wanted` bytes.
std::optional<Digest> digestOfOpenFile(ContentFile& file, std::int64_t wanted,
                                       ContentBuffer& buffer);

// One file of a group to split by content.
struct ContentSource {
    const std::string* path = nullptr;
    FileIdentity identity;
};

// Files of one group with the same whole content and its digest; `members` index the sources
// in their order.
struct ContentGroup {
    Digest digest;
    std::vector<std::size_t> members;
};

// Splits files of equal length into groups of byte-identical content: the same groups as
// grouping them by the SHA-256 of their whole content, ordered by their first member. Files that
// cannot be read wholly join no group; groups of one are left out. The files are read side by
// side and a file stops being read as soon as it differs from every other, so the digest is
// computed once per group rather than once per file. Returns nothing once `stop` is requested.
std::vector<ContentGroup> groupByContent(const std::vector<ContentSource>& sources,
                                         ContentBuffer& buffer, std::stop_token stop);

} // namespace ferrow::clutter
