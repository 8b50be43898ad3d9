#include "platform/plist/PlistDepth.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace ferrow::platform {
namespace {

// Where the comment, CDATA section or processing instruction opening at `at` ends (just past
// it); `at` itself when none opens there, npos when it never ends.
std::size_t pastMarkup(std::string_view text, std::size_t at) {
    constexpr std::pair<std::string_view, std::string_view> spans[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const auto& [open, close] : spans) {
        if (text.substr(at).starts_with(open)) {
            const std::size_t end = text.find(close, at + open.size());
            return end == std::string_view::npos ? end : end + close.size();
        }
    }
    return at;
}

// Whether the text holds the character U+0000, raw or as a reference ("&#0;", "&#x00;"): XML
// allows it nowhere, and the parser underneath cannot hand out a string that holds it.
bool holdsNul(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return true;
    }
    for (std::size_t at = text.find("&#"); at != std::string_view::npos;
         at = text.find("&#", at + 2)) {
        std::size_t digit = at + 2;
        if (digit < text.size() && (text[digit] == 'x' || text[digit] == 'X')) {
            ++digit;
        }
        const std::size_t end = text.find_first_not_of('0', digit);
        if (end != digit && end < text.size() && text[end] == ';') {
            return true;
        }
    }
    return false;
}

bool xmlNestingWithin(std::string_view text, int maxDepth) {
    if (holdsNul(text)) {
        return false;
    }
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        // Tags inside comments, CDATA and processing instructions are text, not nesting.
        if (const std::size_t past = pastMarkup(text, at); past != at) {
            if (past == std::string_view::npos) {
                return false; // never closed: not a property list
            }
            at = past - 1;
            continue;
        }
        const std::string_view rest = text.substr(at + 1);
        const bool closing = rest.starts_with("/");
        const std::string_view name = closing ? rest.substr(1) : rest;
        const bool container = name.starts_with("array") || name.starts_with("dict");
        if (!container) {
            continue;
        }
        const std::size_t end = rest.find('>');
        const bool selfClosing = end != std::string_view::npos && end > 0 && rest[end - 1] == '/';
        if (closing) {
            depth = std::max(depth - 1, 0);
        } else if (!selfClosing && ++depth > maxDepth) {
            return false;
        }
    }
    return true;
}

std::uint64_t readBigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// One object of a binary list as the check sees it.
struct ObjectShape {
    bool container = false;
    std::uint64_t payload = 0;           // bytes of text or data
    std::vector<std::uint64_t> children; // references of a container (keys and values of a dict)
};

// The figures of a binary list's trailer (its last 32 bytes).
struct Trailer {
    std::size_t start = 0; // where the trailer begins
    std::size_t offsetSize = 0;
    std::size_t refSize = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t topObject = 0;
    std::uint64_t tableOffset = 0;
};

// The trailer of a list of at least 40 bytes; nothing when its figures cannot describe the file.
std::optional<Trailer> readTrailer(std::string_view bytes) {
    Trailer trailer;
    trailer.start = bytes.size() - 32;
    trailer.offsetSize = static_cast<std::uint8_t>(bytes[trailer.start + 6]);
    trailer.refSize = static_cast<std::uint8_t>(bytes[trailer.start + 7]);
    trailer.objectCount = readBigEndian(bytes, trailer.start + 8, 8);
    trailer.topObject = readBigEndian(bytes, trailer.start + 16, 8);
    trailer.tableOffset = readBigEndian(bytes, trailer.start + 24, 8);
    if (trailer.offsetSize == 0 || trailer.offsetSize > 8 || trailer.refSize == 0 ||
        trailer.refSize > 8 || trailer.objectCount == 0 ||
        trailer.topObject >= trailer.objectCount || trailer.tableOffset >= trailer.start ||
        trailer.objectCount > (trailer.start - trailer.tableOffset) / trailer.offsetSize) {
        return std::nullopt;
    }
    return trailer;
}

// Reads the shapes of a binary list's objects. Every reference read counts against the object
// budget: a list within it never reads more references than its expansion holds objects, so
// offsets that share one object cannot make the check itself slow.
class ShapeReader {
public:
    ShapeReader(std::string_view bytes, const Trailer& trailer, std::uint64_t budget)
        : bytes_(bytes), trailer_(trailer), budget_(budget) {}

    // The shape of the object at `index`; nothing when it is malformed, holds U+0000 or
    // exhausts the budget.
    std::optional<ObjectShape> shapeOf(std::uint64_t index) {
        const std::uint64_t tableOffset = trailer_.tableOffset;
        const std::size_t at =
            readBigEndian(bytes_, tableOffset + index * trailer_.offsetSize, trailer_.offsetSize);
        if (at < 8 || at >= tableOffset) {
            return std::nullopt;
        }
        const std::uint8_t marker = static_cast<std::uint8_t>(bytes_[at]);
        const std::uint8_t type = marker >> 4;
        const bool sized =
            type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
        if (!sized) {
            return ObjectShape{};
        }
        std::uint64_t count = marker & 0x0F;
        std::size_t cursor = at + 1;
        if (count == 0x0F) {
            if (cursor >= tableOffset) {
                return std::nullopt;
            }
            const std::uint8_t intMarker = static_cast<std::uint8_t>(bytes_[cursor]);
            const std::size_t intSize = std::size_t{1} << (intMarker & 0x0F);
            if ((intMarker >> 4) != 0x1 || intSize > 8 || cursor + 1 + intSize > tableOffset) {
                return std::nullopt;
            }
            count = readBigEndian(bytes_, cursor + 1, intSize);
            cursor += 1 + intSize;
        }
        if (type == 0x4 || type == 0x5 || type == 0x6) {
            return payloadShape(type, count, cursor);
        }
        return containerShape(type, count, cursor);
    }

private:
    // Data (0x4), an ASCII string (0x5) or a UTF-16 string (0x6) of `count` units at `cursor`.
    std::optional<ObjectShape> payloadShape(std::uint8_t type, std::uint64_t count,
                                            std::size_t cursor) const {
        if (count > trailer_.tableOffset) {
            return std::nullopt; // longer than the file
        }
        ObjectShape shape;
        shape.payload = type == 0x6 ? count * 2 : count;
        // A string (or key) holding U+0000 is refused: the parser underneath cannot hand out
        // such a string.
        if (type != 0x4) {
            if (shape.payload > trailer_.start - cursor) {
                return std::nullopt; // runs into the trailer
            }
            const std::string_view text = bytes_.substr(cursor, shape.payload);
            for (std::size_t i = 0; i < text.size(); i += type == 0x6 ? 2 : 1) {
                if (text[i] == '\0' && (type == 0x5 || text[i + 1] == '\0')) {
                    return std::nullopt;
                }
            }
        }
        return shape;
    }

    // An array, set or dictionary (keys and values) of `count` entries whose references start
    // at `cursor`.
    std::optional<ObjectShape> containerShape(std::uint8_t type, std::uint64_t count,
                                              std::size_t cursor) {
        const std::uint64_t tableOffset = trailer_.tableOffset;
        const std::size_t refSize = trailer_.refSize;
        ObjectShape shape;
        shape.container = true;
        const std::uint64_t refs = type == 0xD ? count * 2 : count;
        if (count > tableOffset || refs > (tableOffset - cursor) / refSize) {
            return std::nullopt;
        }
        referencesRead_ = saturatingAdd(referencesRead_, refs);
        if (referencesRead_ > budget_) {
            return std::nullopt;
        }
        shape.children.reserve(refs);
        for (std::uint64_t i = 0; i < refs; ++i) {
            const std::uint64_t ref = readBigEndian(bytes_, cursor + i * refSize, refSize);
            if (ref >= trailer_.objectCount) {
                return std::nullopt;
            }
            shape.children.push_back(ref);
        }
        return shape;
    }

    std::string_view bytes_;
    Trailer trailer_;
    std::uint64_t budget_;
    std::uint64_t referencesRead_ = 0;
};

// Walks the object graph from the top object depth first, each object read and summed once:
// what an object expands to is kept and reused at every further reference. An object met again
// on the current path is a cycle.
bool graphWithinLimits(ShapeReader& reader, const Trailer& trailer, const PlistLimits& limits) {
    enum class State : std::uint8_t { unseen, onPath, done };
    struct Expansion {
        int depth = 0; // containers on the longest path down from the object, itself included
        std::uint64_t objects = 0;
        std::uint64_t bytes = 0;
    };
    struct Frame {
        std::uint64_t index;
        ObjectShape shape;
        std::size_t next = 0;
        Expansion sum{};
    };
    std::vector<State> states(trailer.objectCount, State::unseen);
    std::vector<Expansion> expansions(trailer.objectCount);
    std::vector<Frame> stack;
    const auto enter = [&](std::uint64_t index) -> bool {
        auto shape = reader.shapeOf(index);
        if (!shape || (shape->container && static_cast<int>(stack.size()) >= limits.maxDepth)) {
            return false;
        }
        states[index] = State::onPath;
        Frame frame{index, std::move(*shape)};
        frame.sum = {frame.shape.container ? 1 : 0, 1, frame.shape.payload};
        stack.push_back(std::move(frame));
        return true;
    };
    if (!enter(trailer.topObject)) {
        return false;
    }
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.shape.children.size()) {
            const Expansion sum = frame.sum;
            if (sum.objects > limits.maxExpandedObjects || sum.bytes > limits.maxExpandedBytes) {
                return false;
            }
            states[frame.index] = State::done;
            expansions[frame.index] = sum;
            stack.pop_back();
            if (!stack.empty()) {
                Expansion& parent = stack.back().sum;
                parent.depth = std::max(parent.depth, sum.depth + 1);
                parent.objects = saturatingAdd(parent.objects, sum.objects);
                parent.bytes = saturatingAdd(parent.bytes, sum.bytes);
            }
            continue;
        }
        const std::uint64_t child = frame.shape.children[frame.next++];
        switch (states[child]) {
        case State::onPath:
            return false;
        case State::done: {
            const Expansion& known = expansions[child];
            frame.sum.depth = std::max(frame.sum.depth, known.depth + 1);
            frame.sum.objects = saturatingAdd(frame.sum.objects, known.objects);
            frame.sum.bytes = saturatingAdd(frame.sum.bytes, known.bytes);
            if (frame.sum.depth > limits.maxDepth) {
                return false;
            }
            break;
        }
        case State::unseen:
            if (!enter(child)) {
                return false;
            }
            break;
        }
    }
    return expansions[trailer.topObject].depth <= limits.maxDepth;
}

bool binaryWithinLimits(std::string_view bytes, const PlistLimits& limits) {
    if (bytes.size() < 8 + 32) {
        return true; // too short to hold containers; the parser refuses it on its own
    }
    const auto trailer = readTrailer(bytes);
    if (!trailer) {
        return false;
    }
    ShapeReader reader(bytes, *trailer, limits.maxExpandedObjects);
    return graphWithinLimits(reader, *trailer, limits);
}

} // namespace

bool plistWithinLimits(const std::string& bytes, const PlistLimits& limits) {
    const std::string_view view(bytes);
    if (view.starts_with("bplist")) {
        return binaryWithinLimits(view, limits);
    }
    return xmlNestingWithin(view, limits.maxDepth);
}

} // namespace ferrow::platform
