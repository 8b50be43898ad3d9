#include "host/system/KernelFile.h"

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace ferrow {

std::optional<std::string> readKernelFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    bool failed = false;
    while (text.size() < maxBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (failed) {
        return std::nullopt;
    }
    if (text.size() > maxBytes) {
        text.resize(maxBytes);
    }
    return text;
}

std::optional<std::string> readKernelLine(const std::string& path) {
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

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

namespace {

template <class T> std::optional<T> parseWhole(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    T value{};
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
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            fields.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        }
    }
    return fields;
}

std::optional<std::int64_t> parseKiBAsBytes(std::string_view text) {
    text = trimmed(text);
    if (text.ends_with("kB")) {
        text = trimmed(text.substr(0, text.size() - 2));
    }
    const auto kib = parseSigned(text);
    if (!kib || *kib < 0 || *kib > std::numeric_limits<std::int64_t>::max() / 1024) {
        return std::nullopt;
    }
    return *kib * 1024;
}

} // namespace ferrow
