#include "host/system/KernelFile.h"
#include "core/Text.h"

#include "core/Text.h"
#include <algorithm>

#include "core/Text.h"
#include <cerrno>
#include <charconv>
#include <limits>

#include "core/Text.h"
#include <fcntl.h>
#include <unistd.h>

#include "core/Text.h"
namespace ferrow {
#include "core/Text.h"

#include "core/Text.h"
std::optional<std::string> readKernelFile(const std::string& path, std::size_t maxBytes) {
#include "core/Text.h"
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
#include "core/Text.h"
    if (fd < 0) {
#include "core/Text.h"
        return std::nullopt;
#include "core/Text.h"
    }
#include "core/Text.h"
    std::string text;
#include "core/Text.h"
    char buffer[4096];
#include "core/Text.h"
    bool failed = false;
#include "core/Text.h"
    while (text.size() < maxBytes) {
#include "core/Text.h"
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
#include "core/Text.h"
        if (got < 0) {
#include "core/Text.h"
            if (errno == EINTR) {
#include "core/Text.h"
                continue;
#include "core/Text.h"
            }
#include "core/Text.h"
            failed = true;
#include "core/Text.h"
            break;
#include "core/Text.h"
        }
#include "core/Text.h"
        if (got == 0) {
#include "core/Text.h"
            break;
#include "core/Text.h"
        }
#include "core/Text.h"
        text.append(buffer, static_cast<std::size_t>(got));
#include "core/Text.h"
    }
#include "core/Text.h"
    ::close(fd);
#include "core/Text.h"
    if (failed) {
#include "core/Text.h"
        return std::nullopt;
#include "core/Text.h"
    }
#include "core/Text.h"
    if (text.size() > maxBytes) {
#include "core/Text.h"
        text.resize(maxBytes);
#include "core/Text.h"
    }
#include "core/Text.h"
    return text;
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
std::optional<std::string> readKernelLine(const std::string& path) {
#include "core/Text.h"
    auto text = readKernelFile(path, 4096);
#include "core/Text.h"
    if (!text) {
#include "core/Text.h"
        return std::nullopt;
#include "core/Text.h"
    }
#include "core/Text.h"
    const auto end = text->find('\n');
#include "core/Text.h"
    if (end != std::string::npos) {
#include "core/Text.h"
        text->resize(end);
#include "core/Text.h"
    }
#include "core/Text.h"
    return text;
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
namespace {
#include "core/Text.h"

#include "core/Text.h"
template <class T> std::optional<T> parseWhole(std::string_view text) {
#include "core/Text.h"
    text = trimmed(text);
#include "core/Text.h"
    if (text.empty()) {
#include "core/Text.h"
        return std::nullopt;
#include "core/Text.h"
    }
#include "core/Text.h"
    T value{};
#include "core/Text.h"
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
#include "core/Text.h"
    if (error != std::errc() || end != text.data() + text.size()) {
#include "core/Text.h"
        return std::nullopt;
#include "core/Text.h"
    }
#include "core/Text.h"
    return value;
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
} // namespace
#include "core/Text.h"

#include "core/Text.h"
std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
#include "core/Text.h"
    return parseWhole<std::uint64_t>(text);
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
std::optional<std::int64_t> parseSigned(std::string_view text) {
#include "core/Text.h"
    return parseWhole<std::int64_t>(text);
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
std::vector<std::pair<std::string_view, std::string_view>> colonFields(std::string_view text) {
#include "core/Text.h"
    std::vector<std::pair<std::string_view, std::string_view>> fields;
#include "core/Text.h"
    for (const std::string_view line : lines(text)) {
#include "core/Text.h"
        const auto colon = line.find(':');
#include "core/Text.h"
        if (colon != std::string_view::npos) {
#include "core/Text.h"
            fields.emplace_back(line.substr(0, colon), line.substr(colon + 1));
#include "core/Text.h"
        }
#include "core/Text.h"
    }
#include "core/Text.h"
    return fields;
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
std::optional<std::int64_t> parseKiBAsBytes(std::string_view text) {
#include "core/Text.h"
    text = trimmed(text);
#include "core/Text.h"
    if (text.ends_with("kB")) {
#include "core/Text.h"
        text = trimmed(text.substr(0, text.size() - 2));
#include "core/Text.h"
    }
#include "core/Text.h"
    const auto kib = parseSigned(text);
#include "core/Text.h"
    if (!kib || *kib < 0 || *kib > std::numeric_limits<std::int64_t>::max() / 1024) {
#include "core/Text.h"
        return std::nullopt;
#include "core/Text.h"
    }
#include "core/Text.h"
    return *kib * 1024;
#include "core/Text.h"
}
#include "core/Text.h"

#include "core/Text.h"
} // namespace ferrow
