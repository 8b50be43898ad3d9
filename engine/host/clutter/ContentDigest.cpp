/*
 * Groups files whose contents are equal, either by reading them side by side or by hashing each
 * one whole. groupByContent reads all files of one length in steps and, after each step, splits
 * every set of still-agreeing files by the bytes just read. It drops sets of one and files that
 * fail to read, until the end of the files or until no set is left. groupByDigests hashes each
 * source whole with SHA-256 and groups equal digests. Both take their reading memory from a
 * caller-owned ContentBuffer that only ever grows.
 */
#include "host/clutter/ContentDigest.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace ferrow::clutter {
namespace {

// The first step of a long file: most files of one length that differ do so here.
constexpr std::int64_t firstStep = 4096;

// Bytes of a page: the steps of files read side by side are whole pages.
constexpr std::size_t pageBytes = 4096;

// One slot of the thread's buffer per file compared side by side, each as long as one step.
class Slots {
public:
    // The slots are cut from one region of count × each bytes taken from the buffer.
    Slots(std::size_t count, std::size_t each, ContentBuffer& buffer)
        : each_(each), bytes_(buffer.data(count * each)) {}
    char* operator[](std::size_t position) const { return bytes_ + position * each_; }

private:
    std::size_t each_;
    char* bytes_;
};

// Positions whose bytes agree so far.
using Agreeing = std::vector<std::size_t>;

// Reads `size` bytes at `offset` of every file of `classes` and splits each class by what was
// read; parts of one are dropped, and so are files that cannot be read.
std::vector<Agreeing> splitStep(std::span<ContentFile* const> files, const Slots& slots,
                                std::vector<Agreeing>& classes, std::int64_t offset,
                                std::size_t size) {
    std::vector<Agreeing> next;
    for (Agreeing& agreeing : classes) {
        // Each new read is compared with the first file of each part, one part after another.
        std::vector<Agreeing> parts; // the first of each part stands for it
        for (const std::size_t position : agreeing) {
            // A file that fails this read drops out of every later step, since it joins no part.
            if (!files[position]->readExactly(slots[position], size, offset)) {
                continue;
            }
            const auto part = std::find_if(parts.begin(), parts.end(), [&](const Agreeing& p) {
                return std::memcmp(slots[p.front()], slots[position], size) == 0;
            });
            if (part != parts.end()) {
                part->push_back(position);
            } else {
                parts.push_back({position});
            }
        }
        for (Agreeing& part : parts) {
            // A part of one file can have no duplicate, so it is dropped.
            if (part.size() >= 2) {
                next.push_back(std::move(part));
            }
        }
    }
    return next;
}

} // namespace

char* ContentBuffer::data(std::size_t size) {
    // The buffer only grows; growing discards the old bytes, and the new ones are left
    // uninitialized.
    if (size_ < size) {
        bytes_ = std::make_unique_for_overwrite<char[]>(size);
        size_ = size;
    }
    return bytes_.get();
}

Digest digestContent(ContentFile& file, std::optional<std::int64_t> limit, ContentBuffer& buffer) {
    Sha256 sha;
    // With no limit, reading goes on until read() returns zero or less; an error and the end of
    // the file both end the loop, and the digest covers what was read.
    std::int64_t wanted = limit.value_or(std::numeric_limits<std::int64_t>::max());
    char* chunk = buffer.data(contentChunk);
    while (wanted > 0) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(wanted, static_cast<std::int64_t>(contentChunk)));
        const std::int64_t count = file.read(chunk, size);
        if (count <= 0) {
            break;
        }
        sha.update(chunk, static_cast<std::size_t>(count));
        wanted -= count;
    }
    return sha.finish();
}

std::optional<Digest> digestOfOpenFile(ContentFile& file, std::int64_t wanted,
                                       ContentBuffer& buffer) {
    Sha256 sha;
    // A wanted length of zero runs no read and gives the digest of no bytes.
    char* chunk =
        buffer.data(static_cast<std::size_t>(std::min<std::int64_t>(wanted, contentChunk)));
    for (std::int64_t offset = 0; offset < wanted;) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(wanted - offset, static_cast<std::int64_t>(contentChunk)));
        // A short read, such as from a file that shrank, gives no digest at all.
        if (!file.readExactly(chunk, size, offset)) {
            return std::nullopt;
        }
        sha.update(chunk, size);
        offset += static_cast<std::int64_t>(size);
    }
    return sha.finish();
}

std::size_t sideBySideStep(std::size_t files) {
    // Zero files count as one. The share is rounded down to whole pages and kept between one page
    // and contentChunk, so a share of 10,000 bytes becomes 8,192.
    const std::size_t share = sideBySideBytes / std::max<std::size_t>(files, 1);
    return std::clamp(share / pageBytes * pageBytes, pageBytes, contentChunk);
}

std::vector<ContentGroup> groupByContent(std::span<ContentFile* const> files, std::int64_t length,
                                         ContentBuffer& buffer, std::stop_token stop) {
    if (files.size() < 2) {
        return {};
    }
    const std::size_t fileStep = sideBySideStep(files.size());
    // A file that fits in one step is compared with a single read of exactly its length.
    const bool whole = length <= static_cast<std::int64_t>(fileStep);
    const auto stepSize = static_cast<std::size_t>(whole ? length : fileStep);
    // At least one byte per slot, so the slots stay distinct for zero-length files; such files
    // skip the loop and form one group.
    const Slots slots(files.size(), std::max<std::size_t>(stepSize, 1), buffer);
    std::vector<Agreeing> classes(1);
    for (std::size_t position = 0; position < files.size(); ++position) {
        classes.front().push_back(position);
    }
    // Files longer than one chunk are advised that they will be read in order.
    if (length > static_cast<std::int64_t>(contentChunk)) {
        for (ContentFile* file : files) {
            file->adviseSequential();
        }
    }
    for (std::int64_t offset = 0; offset < length && !classes.empty();) {
        // A cancelled comparison returns no groups, not the partial classes.
        if (stop.stop_requested()) {
            return {};
        }
        const std::int64_t step =
            whole || offset > 0 ? static_cast<std::int64_t>(stepSize) : firstStep;
        const auto size = static_cast<std::size_t>(std::min(length - offset, step));
        classes = splitStep(files, slots, classes, offset, size);
        offset += static_cast<std::int64_t>(size);
    }

    std::vector<ContentGroup> groups;
    groups.reserve(classes.size());
    for (Agreeing& agreeing : classes) {
        groups.push_back(ContentGroup{std::move(agreeing)});
    }
    // Groups are ordered by their first member, and members stay in ascending order because
    // positions were added in order.
    std::sort(groups.begin(), groups.end(), [](const ContentGroup& a, const ContentGroup& b) {
        return a.members.front() < b.members.front();
    });
    return groups;
}

std::vector<ContentGroup> groupByDigests(std::span<const ContentSource> sources,
                                         ContentBuffer& buffer, std::stop_token stop) {
    std::vector<ContentGroup> groups;
    std::map<Digest, std::size_t> groupOfDigest;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (stop.stop_requested()) {
            return {};
        }
        auto file = ContentFile::open(*sources[index].path, sources[index].identity);
        // A file that cannot be opened is left out of every group.
        if (!file) {
            continue;
        }
        const auto digest = digestOfOpenFile(*file, sources[index].identity.length, buffer);
        if (!digest) {
            continue;
        }
        // Gives the group index of a digest already met, or reserves the next index for a new one.
        const auto [slot, added] = groupOfDigest.try_emplace(*digest, groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[slot->second].members.push_back(index);
    }
    // Groups of one are dropped; the rest keep the order in which their first member was met.
    std::erase_if(groups, [](const ContentGroup& group) { return group.members.size() < 2; });
    return groups;
}

} // namespace ferrow::clutter
