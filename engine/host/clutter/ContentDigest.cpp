#include "host/clutter/ContentDigest.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace ferrow::clutter {
namespace {

// Beyond this many files of one length and head, files are digested one at a time instead of
// read side by side, so that no call holds more than this many files open.
constexpr std::size_t maxFilesSideBySide = 32;

std::vector<ContentGroup> groupByWholeDigest(const std::vector<ContentSource>& sources,
                                             ContentBuffer& buffer, std::stop_token stop) {
    std::vector<ContentGroup> groups;
    std::map<Digest, std::size_t> groupOfDigest;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (stop.stop_requested()) {
            return {};
        }
        const auto digest =
            digestOfSeenFile(*sources[index].path, sources[index].identity, std::nullopt, buffer);
        if (!digest) {
            continue;
        }
        const auto [slot, added] = groupOfDigest.try_emplace(*digest, groups.size());
        if (added) {
            groups.push_back(ContentGroup{*digest, {}});
        }
        groups[slot->second].members.push_back(index);
    }
    std::erase_if(groups, [](const ContentGroup& group) { return group.members.size() < 2; });
    return groups;
}

} // namespace

char* ContentBuffer::data(std::size_t size) {
    if (bytes_.size() < size) {
        bytes_.resize(size);
    }
    return bytes_.data();
}

Digest digestContent(ContentFile& file, std::optional<std::int64_t> limit, ContentBuffer& buffer) {
    Sha256 sha;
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

std::optional<Digest> digestOfSeenFile(const std::string& path, const FileIdentity& identity,
                                       std::optional<std::int64_t> limit, ContentBuffer& buffer) {
    auto file = ContentFile::open(path, identity);
    if (!file) {
        return std::nullopt;
    }
    return digestOfOpenFile(*file, std::min(limit.value_or(identity.length), identity.length),
                            buffer);
}

std::optional<Digest> digestOfOpenFile(ContentFile& file, std::int64_t wanted,
                                       ContentBuffer& buffer) {
    if (wanted > static_cast<std::int64_t>(contentChunk)) {
        file.adviseSequential();
    }
    Sha256 sha;
    char* chunk = buffer.data(contentChunk);
    for (std::int64_t offset = 0; offset < wanted;) {
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(wanted - offset, static_cast<std::int64_t>(contentChunk)));
        if (!file.readExactly(chunk, size, offset)) {
            return std::nullopt;
        }
        sha.update(chunk, size);
        offset += static_cast<std::int64_t>(size);
    }
    return sha.finish();
}

std::vector<ContentGroup> groupByContent(const std::vector<ContentSource>& sources,
                                         ContentBuffer& buffer, std::stop_token stop) {
    if (sources.size() > maxFilesSideBySide) {
        return groupByWholeDigest(sources, buffer, stop);
    }
    struct OpenSource {
        std::size_t index; // in `sources`
        ContentFile file;
    };
    std::vector<OpenSource> open;
    open.reserve(sources.size());
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (auto file = ContentFile::open(*sources[index].path, sources[index].identity)) {
            file->adviseSequential();
            file->adviseWillNeed(0, static_cast<std::int64_t>(contentChunk));
            open.push_back(OpenSource{index, std::move(*file)});
        }
    }
    if (open.size() < 2) {
        return {};
    }

    // Files that agree so far, with the digest of the content they share. Positions index `open`.
    struct Agreeing {
        Sha256 sha;
        std::vector<std::size_t> positions;
    };
    std::vector<Agreeing> classes(1);
    for (std::size_t position = 0; position < open.size(); ++position) {
        classes.front().positions.push_back(position);
    }
    const std::int64_t length = sources.front().identity.length;
    char* const slots = buffer.data(open.size() * contentChunk);
    const auto slot = [slots](std::size_t position) { return slots + position * contentChunk; };

    for (std::int64_t offset = 0; offset < length && !classes.empty();) {
        if (stop.stop_requested()) {
            return {};
        }
        const auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(length - offset, static_cast<std::int64_t>(contentChunk)));
        std::vector<Agreeing> next;
        for (Agreeing& agreeing : classes) {
            std::vector<std::vector<std::size_t>> parts; // the first of each part stands for it
            for (const std::size_t position : agreeing.positions) {
                if (!open[position].file.readExactly(slot(position), size, offset)) {
                    continue;
                }
                const auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) {
                    return std::memcmp(slot(p.front()), slot(position), size) == 0;
                });
                if (part != parts.end()) {
                    part->push_back(position);
                } else {
                    parts.push_back({position});
                }
            }
            std::erase_if(parts, [](const auto& part) { return part.size() < 2; });
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // Every part shares the content read before this chunk.
                Agreeing child{i + 1 == parts.size() ? std::move(agreeing.sha) : agreeing.sha,
                               std::move(parts[i])};
                child.sha.update(slot(child.positions.front()), size);
                next.push_back(std::move(child));
            }
        }
        classes = std::move(next);
        offset += static_cast<std::int64_t>(size);
    }

    std::vector<ContentGroup> groups;
    groups.reserve(classes.size());
    for (Agreeing& agreeing : classes) {
        ContentGroup group{agreeing.sha.finish(), {}};
        for (const std::size_t position : agreeing.positions) {
            group.members.push_back(open[position].index);
        }
        groups.push_back(std::move(group));
    }
    std::sort(groups.begin(), groups.end(), [](const ContentGroup& a, const ContentGroup& b) {
        return a.members.front() < b.members.front();
    });
    return groups;
}

} // namespace ferrow::clutter
