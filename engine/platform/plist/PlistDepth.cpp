#include "platform/plist/PlistDepth.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ferrow::platform {
namespace {

bool xmlNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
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
            --depth;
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

bool binaryNestingWithin(std::string_view bytes, int maxDepth) {
    if (bytes.size() < 8 + 32) {
        return true; // too short to hold containers; the parser refuses it on its own
    }
    const std::size_t trailer = bytes.size() - 32;
    const std::size_t offsetSize = static_cast<std::uint8_t>(bytes[trailer + 6]);
    const std::size_t refSize = static_cast<std::uint8_t>(bytes[trailer + 7]);
    const std::uint64_t objectCount = readBigEndian(bytes, trailer + 8, 8);
    const std::uint64_t topObject = readBigEndian(bytes, trailer + 16, 8);
    const std::uint64_t tableOffset = readBigEndian(bytes, trailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || refSize == 0 || refSize > 8 || objectCount == 0 ||
        topObject >= objectCount || tableOffset >= trailer ||
        objectCount > (trailer - tableOffset) / offsetSize) {
        return false;
    }
    auto objectAt = [&](std::uint64_t index) -> std::size_t {
        return readBigEndian(bytes, tableOffset + index * offsetSize, offsetSize);
    };
    // The references an object holds, or none when it is not a container or is malformed.
    auto references = [&](std::uint64_t index, std::vector<std::uint64_t>& out) -> bool {
        out.clear();
        const std::size_t at = objectAt(index);
        if (at >= tableOffset) {
            return false;
        }
        const std::uint8_t marker = static_cast<std::uint8_t>(bytes[at]);
        const std::uint8_t type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD) {
            return true;
        }
        std::uint64_t count = marker & 0x0F;
        std::size_t cursor = at + 1;
        if (count == 0x0F) {
            if (cursor >= tableOffset) {
                return false;
            }
            const std::uint8_t intMarker = static_cast<std::uint8_t>(bytes[cursor]);
            const std::size_t intSize = std::size_t{1} << (intMarker & 0x0F);
            if ((intMarker >> 4) != 0x1 || intSize > 8 || cursor + 1 + intSize > tableOffset) {
                return false;
            }
            count = readBigEndian(bytes, cursor + 1, intSize);
            cursor += 1 + intSize;
        }
        const std::uint64_t refs = type == 0xD ? count * 2 : count;
        if (count > tableOffset || refs > (tableOffset - cursor) / refSize) {
            return false;
        }
        out.reserve(refs);
        for (std::uint64_t i = 0; i < refs; ++i) {
            const std::uint64_t ref = readBigEndian(bytes, cursor + i * refSize, refSize);
            if (ref >= objectCount) {
                return false;
            }
            out.push_back(ref);
        }
        return true;
    };

    // Depth-first with an explicit stack; an object met again on the current path is a cycle.
    struct Frame {
        std::vector<std::uint64_t> children;
        std::size_t next = 0;
        std::uint64_t index = 0;
    };
    std::vector<std::uint8_t> onPath(objectCount, 0);
    std::vector<Frame> stack;
    Frame root;
    root.index = topObject;
    if (!references(topObject, root.children)) {
        return false;
    }
    onPath[topObject] = 1;
    stack.push_back(std::move(root));
    std::vector<std::uint64_t> children;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.children.size()) {
            onPath[frame.index] = 0;
            stack.pop_back();
            continue;
        }
        const std::uint64_t child = frame.children[frame.next++];
        if (onPath[child]) {
            return false;
        }
        if (!references(child, children)) {
            return false;
        }
        if (children.empty()) {
            continue;
        }
        if (static_cast<int>(stack.size()) >= maxDepth) {
            return false;
        }
        onPath[child] = 1;
        stack.push_back(Frame{std::move(children), 0, child});
        children = {};
    }
    return true;
}

} // namespace

bool plistNestingWithin(const std::string& bytes, int maxDepth) {
    const std::string_view view(bytes);
    if (view.starts_with("bplist")) {
        return binaryNestingWithin(view, maxDepth);
    }
    return xmlNestingWithin(view, maxDepth);
}

} // namespace ferrow::platform
