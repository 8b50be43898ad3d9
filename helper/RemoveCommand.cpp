#include "RemoveCommand.h"

#include "host/safety/SafetyGuard.h"
#include "platform/admin/AdminRemovalProtocol.h"
#include "platform/trash/FileOps.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace brimvale::helper {
namespace {

namespace adminremoval = ferrow::platform::adminremoval;

// The whole of what `descriptor` holds, or the error that stopped the reading.
std::optional<std::string> readAll(int descriptor, std::error_code& error) {
    std::string text;
    std::array<char, 65536> buffer{};
    while (true) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got == 0) {
            return text;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::error_code(errno, std::generic_category());
            return std::nullopt;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// Why the path may not be removed, or nothing when it may.
std::optional<std::string> refusal(const std::string& path) {
    try {
        // Relative paths, ".." components, protected locations and mount points.
        ferrow::SafetyGuard::validateUnresolved(path);
    } catch (const ferrow::SafetyGuard::Violation& violation) {
        return violation.description();
    }
    // Repeated or trailing "/" and "." components: "link/" or "link/." would name what a link
    // leads to.
    if (ferrow::SafetyGuard::itemPath(path) != path) {
        return "Refused a path that is not in its plain form: " + path;
    }
    return std::nullopt;
}

void complain(const std::string& text) {
    std::fputs(("brimvale-admin-helper: " + text + "\n").c_str(), stderr);
}

} // namespace

int removeItems(int input, int output) {
    std::error_code error;
    const std::optional<std::string> text = readAll(input, error);
    if (!text) {
        complain("cannot read the paths: " + error.message());
        return refusedStatus;
    }
    const std::optional<std::vector<std::string>> paths = adminremoval::paths(*text);
    if (!paths) {
        complain("the input ends inside a path; nothing was removed");
        return refusedStatus;
    }
    if (paths->empty()) {
        complain("no paths on standard input");
        return refusedStatus;
    }
    bool anyFailed = false;
    for (const std::string& path : *paths) {
        std::optional<std::string> failure = refusal(path);
        ferrow::FailureKind kind = ferrow::FailureKind::refused;
        if (!failure) {
            if (const std::error_code removal = ferrow::platform::removeItemBelow("/", path)) {
                failure = removal.message();
                kind = ferrow::failureKindOf(removal);
            }
        }
        anyFailed = anyFailed || failure.has_value();
        const std::string line = adminremoval::line({path, std::move(failure), kind});
        if (const std::error_code written = ferrow::platform::writeAll(output, line)) {
            complain("cannot answer: " + written.message());
            return refusedStatus;
        }
    }
    return anyFailed ? someFailedStatus : removedStatus;
}

} // namespace brimvale::helper
