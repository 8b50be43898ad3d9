/*
 * Turns property-list bytes into PlistValue trees and back with libplist. Parsing first runs
 * plistWithinLimits over the raw bytes, then lets libplist build its tree, which convert copies
 * into PlistValue before the tree is freed. Writing goes the other way: build makes a libplist
 * tree from a PlistValue, which is serialised to XML or binary and written over the file at the
 * path. Dates are shifted between the list's seconds-from-reference count and system_clock time.
 */
#include "platform/plist/PropertyList.h"

#include "platform/fs/RegularFile.h"
#include "platform/plist/PlistDepth.h"

#include <plist/plist.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

namespace ferrow::platform {
namespace {

using Clock = std::chrono::system_clock;

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr std::chrono::seconds referenceDateOffset{978307200};

// Real property lists are shallow and small once parsed; hostile ones are not.
constexpr PlistLimits limits{};
// convert stops at the same depth the pre-check allows, a second guard on its recursion.
constexpr int maxDepth = limits.maxDepth;

// Lets PlistHandle free a whole libplist tree with plist_free when it goes out of scope.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// Copies a node and everything under it; nothing when any node within is null or lies deeper than
// maxDepth, so one bad member fails the whole tree.
std::optional<PlistValue> convert(plist_t node, int depth) {
    if (node == nullptr || depth > maxDepth) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return PlistValue(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* text = nullptr;
        if (plist_get_node_type(node) == PLIST_STRING) {
            plist_get_string_val(node, &text);
        } else {
            plist_get_key_val(node, &text);
        }
        // A null text becomes an empty string; the text is released with free either way.
        std::string value = text ? std::string(text) : std::string();
        std::free(text);
        return PlistValue(std::move(value));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // The count is shifted by the offset: seconds = 86400 and micros = 500000 give 978393600.5
        // s since the system clock's epoch.
        const auto since =
            referenceDateOffset + std::chrono::seconds(seconds) + std::chrono::microseconds(micros);
        return PlistValue(PlistValue::Date(std::chrono::duration_cast<Clock::duration>(since)));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // The bytes are copied into the vector before the buffer is freed.
        PlistValue::Data value(reinterpret_cast<std::uint8_t*>(bytes),
                               reinterpret_cast<std::uint8_t*>(bytes) + length);
        std::free(bytes);
        return PlistValue(std::move(value));
    }
    case PLIST_ARRAY: {
        PlistValue::Array items;
        const uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        return PlistValue(std::move(items));
    }
    case PLIST_DICT: {
        PlistValue::Dictionary members;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        // No iterator is treated as an empty dictionary.
        if (iterator == nullptr) {
            return PlistValue(std::move(members));
        }
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            // A null key or value ends the walk; the key is freed in case only the value was
            // missing.
            if (key == nullptr || value == nullptr) {
                std::free(key);
                break;
            }
            std::string name(key);
            std::free(key);
            auto converted = convert(value, depth + 1);
            if (!converted) {
                // The iterator is freed on this early return as well as after the loop.
                std::free(iterator);
                return std::nullopt;
            }
            // A repeated key keeps the later value.
            members.insert_or_assign(std::move(name), std::move(*converted));
        }
        std::free(iterator);
        return PlistValue(std::move(members));
    }
    default:
        // UIDs and anything unknown carry nothing we read.
        return PlistValue();
    }
}

// Checks the value's kinds in turn; a value of none of them, such as an empty one, becomes an
// empty dictionary.
plist_t build(const PlistValue& value) {
    if (const auto* text = value.string()) {
        return plist_new_string(text->c_str());
    }
    if (const auto* flag = value.boolean()) {
        return plist_new_bool(*flag ? 1 : 0);
    }
    if (const auto* number = value.integer()) {
        return plist_new_uint(static_cast<uint64_t>(*number));
    }
    if (const auto* number = value.real()) {
        return plist_new_real(*number);
    }
    if (const auto* when = value.date()) {
        const auto since = std::chrono::duration_cast<std::chrono::microseconds>(
            when->time_since_epoch() - referenceDateOffset);
        // floor keeps the microseconds non-negative: 1.25 s before the reference date gives
        // seconds = -2 and micros = 750000.
        const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
        return plist_new_date(static_cast<int32_t>(seconds.count()),
                              static_cast<int32_t>((since - seconds).count()));
    }
    if (const auto* bytes = value.data()) {
        return plist_new_data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }
    if (const auto* items = value.array()) {
        plist_t node = plist_new_array();
        for (const auto& item : *items) {
            plist_array_append_item(node, build(item));
        }
        return node;
    }
    plist_t node = plist_new_dict();
    if (const auto* members = value.dictionary()) {
        for (const auto& [key, member] : *members) {
            plist_dict_set_item(node, key.c_str(), build(member));
        }
    }
    return node;
}

bool writeBytes(const std::string& path, const char* bytes, uint32_t length) {
    // The file is truncated first; a failure to open or to write leaves the stream failed, which
    // returns false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes, length);
    return static_cast<bool>(out);
}

} // namespace

// Nothing when the value is not a dictionary or holds no such key.
const PlistValue* PlistValue::find(const std::string& key) const {
    const auto* members = dictionary();
    if (members == nullptr) {
        return nullptr;
    }
    const auto found = members->find(key);
    return found == members->end() ? nullptr : &found->second;
}

// Nothing when the key is missing or holds another kind, as in the other lookups below; no
// conversion is tried, so an integer asked for as a string gives nothing.
std::optional<std::string> PlistValue::stringFor(const std::string& key) const {
    const auto* member = find(key);
    if (member != nullptr && member->string() != nullptr) {
        return *member->string();
    }
    return std::nullopt;
}

std::optional<bool> PlistValue::boolFor(const std::string& key) const {
    const auto* member = find(key);
    if (member != nullptr && member->boolean() != nullptr) {
        return *member->boolean();
    }
    return std::nullopt;
}

std::optional<std::int64_t> PlistValue::integerFor(const std::string& key) const {
    const auto* member = find(key);
    if (member != nullptr && member->integer() != nullptr) {
        return *member->integer();
    }
    return std::nullopt;
}

std::optional<PlistValue::Date> PlistValue::dateFor(const std::string& key) const {
    const auto* member = find(key);
    if (member != nullptr && member->date() != nullptr) {
        return *member->date();
    }
    return std::nullopt;
}

std::optional<PlistValue> parsePropertyList(const std::string& bytes) {
    // The length must fit libplist's 32-bit size, and the limit check runs before the bytes reach
    // the parser.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() ||
        !plistWithinLimits(bytes, limits)) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    // root starts null, so if the parser sets nothing, convert returns nothing.
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // The handle frees the tree when this function returns, after convert has copied it.
    const PlistHandle handle(root);
    return convert(root, 0);
}

std::optional<PlistValue> readPropertyList(const std::string& path, std::size_t maxBytes) {
    // A link is followed; what it leads to must still be a regular file.
    const std::optional<std::string> bytes = readRegularFile(path, maxBytes, LastLink::follow);
    // Nothing when the read gives nothing.
    if (!bytes) {
        return std::nullopt;
    }
    return parsePropertyList(*bytes);
}

bool writeXmlPropertyList(const std::string& path, const PlistValue& value) {
    const PlistHandle root(build(value));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &bytes, &length);
    // No output buffer means serialising failed; nothing is written.
    if (bytes == nullptr) {
        return false;
    }
    const bool written = writeBytes(path, bytes, length);
    // The buffer is released with the library's own call whether or not the write succeeded.
    plist_to_xml_free(bytes);
    return written;
}

bool writeBinaryPropertyList(const std::string& path, const PlistValue& value) {
    const PlistHandle root(build(value));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    if (bytes == nullptr) {
        return false;
    }
    const bool written = writeBytes(path, bytes, length);
    plist_to_bin_free(bytes);
    return written;
}

} // namespace ferrow::platform
