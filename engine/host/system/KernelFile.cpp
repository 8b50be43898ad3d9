/*
 * Reads small kernel text files through the regular-file reader and supplies the parsers their
 * contents need: whole-text integers, key-colon-value splitting and kB sizes. The field views that
 * colonFields returns point into the caller's text, which must outlive them.
 */
#include "host/system/KernelFile.h"

#include "core/Text.h"
#include "platform/fs/RegularFile.h"

#include <charconv>
#include <limits>

namespace ferrow {

std::optional<std::string> readKernelFile(const std::string& path, std::size_t maxBytes) {
    // /etc files are often links (os-release); what they lead to must still be a regular file.
    return platform::readRegularFilePrefix(path, maxBytes, platform::LastLink::follow);
}

std::optional<std::string> readKernelLine(const std::string& path) {
    // 4096 bytes bound the read; text after the first line break is then dropped, and a file with
    // no break is kept whole.
    auto text = readKernelFile(path, 4096);
    if (!text) {
        return std::nullopt;
    }
    const auto end = text->find('\n');
    if (end != std::string::npos) {
        text->resize(end);
    }
    return text;
}

namespace {

template <class T> std::optional<T> parseWhole(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
    // from_chars stops at the first character it cannot use and reports overflow as an error, so
    // "12x", "+5", "-1" for an unsigned type, or a value too large for T all give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    return parseWhole<std::uint64_t>(text);
}

std::optional<std::int64_t> parseSigned(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}

std::vector<std::pair<std::string_view, std::string_view>> colonFields(std::string_view text) {
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    for (const std::string_view line : lines(text)) {
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            fields.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        }
    }
    return fields;
}

std::optional<std::int64_t> parseKiBAsBytes(std::string_view text) {
    text = trimmed(text);
    // The unit is optional: "2048 kB" and "2048" both give 2097152 bytes.
    if (text.ends_with("kB")) {
        text = trimmed(text.substr(0, text.size() - 2));
    }
    const auto kib = parseSigned(text);
    // Checked before multiplying, so the product below cannot overflow.
    if (!kib || *kib < 0 || *kib > std::numeric_limits<std::int64_t>::max() / 1024) {
        return std::nullopt;
    }
    return *kib * 1024;
}

} // namespace ferrow
