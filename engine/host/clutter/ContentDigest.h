#pragma once

#include "host/clutter/ContentFile.h"
#include "host/clutter/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow::clutter {

// Bytes read per call when digesting, and at most per file and step when comparing contents side
// by side.
inline constexpr std::size_t contentChunk = 256 * 1024;

// Bytes of one thread's buffer that the files of a group read side by side share: the more files,
// the shorter each one's step, so that a thread holds this much however many files it compares.
inline constexpr std::size_t sideBySideBytes = 512 * 1024;

// Reusable read buffers of one thread. A buffer that must grow is replaced, never zero-filled:
// every byte handed out is overwritten by a read before it is looked at.
class ContentBuffer {
public:
    // At least `size` bytes, valid until the next call.
    char* data(std::size_t size);

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

// The SHA-256 of the file's first `limit` bytes (all of it without a limit). A read that fails
// part-way ends the reading: the digest covers what was read.
Digest digestContent(ContentFile& file, std::optional<std::int64_t> limit, ContentBuffer& buffer);

// The digest of exactly the first `wanted` bytes of an open file, read from its start whatever
// its position; nothing when it cannot be read to that point.
std::optional<Digest> digestOfOpenFile(ContentFile& file, std::int64_t wanted,
                                       ContentBuffer& buffer);

// One file of a group to split by content, opened when its turn comes.
struct ContentSource {
    const std::string* path = nullptr;
    FileIdentity identity;
};

// Files of one group with the same whole content; `members` index the files given, in their
// order.
struct ContentGroup {
    std::vector<std::size_t> members;
};

// The bytes read of each of `files` files of one length per step when they are read side by side:
// their share of `sideBySideBytes` in whole pages, at least one page and at most `contentChunk`.
std::size_t sideBySideStep(std::size_t files);

// Splits open files of one `length` into groups of byte-identical content, groups of one left
// out, ordered by their first member. The files are read side by side from their start, each
// once, into `buffer`: a file no longer than its step (sideBySideStep) whole in one read, a
// longer one by its first 4 KiB (where most files of equal length already differ) and then a step
// at a time; a file stops being read as soon as it differs from every other. Nothing is digested:
// the bytes themselves are compared. A file that cannot be read to its end joins no group.
// Returns nothing once `stop` is requested.
std::vector<ContentGroup> groupByContent(std::span<ContentFile* const> files, std::int64_t length,
                                         ContentBuffer& buffer, std::stop_token stop);

// The same grouping for more files than may be open at once: each source is opened in turn
// and its whole content digested (SHA-256), groups formed by equal digests. Sources that cannot be
// opened as the file the walk saw, or read wholly, join no group.
std::vector<ContentGroup> groupByDigests(std::span<const ContentSource> sources,
                                         ContentBuffer& buffer, std::stop_token stop);

} // namespace ferrow::clutter
