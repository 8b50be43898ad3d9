/*
 * Reads NUL-separated paths from standard input and removes the allowed ones below the root,
 * answering for each path before moving to the next. removeItems first reads the whole input with
 * a size limit (readAtMost) and splits it with adminremoval::paths. For each path it then checks
 * that the output can still take an answer (canAnswer). It asks refusal, which consults the
 * administrator's junk table and then the safety guard, and calls removeItemBelow only when
 * nothing refused. Each path gets one protocol line. Any refused or failed path makes the final
 * status someFailedStatus; a problem with the input or the output stops the whole call with
 * refusedStatus.
 */
#include "RemoveCommand.h"

#include "host/junk/AdminJunkLocations.h"
#include "host/safety/SafetyGuard.h"
#include "platform/admin/AdminRemovalProtocol.h"
#include "platform/fs/FileOps.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brimvale::helper {
namespace {

namespace adminremoval = ferrow::platform::adminremoval;

// `text` holds the bytes read so far. `error` is set by a read error other than EINTR, and
// `tooLong` is set once the text has grown past the limit.
struct Input {
    std::string text;
    std::error_code error;
    bool tooLong = false;
};

// What `descriptor` holds to its end, read no further than one byte past `limit`.
Input readAtMost(int descriptor, std::size_t limit) {
    Input input;
    std::array<char, 65536> buffer{};
    // Input of exactly `limit` bytes is accepted: with limit 10, ten bytes leave the size at 10,
    // the next read returns 0 and the text is returned. An eleventh byte pushes the size to 11,
    // ends the loop and sets tooLong.
    while (input.text.size() <= limit) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got == 0) {
            return input;
        }
        if (got < 0) {
            // A read interrupted by a signal is retried instead of being reported as an error.
            if (errno == EINTR) {
                continue;
            }
            input.error = std::error_code(errno, std::generic_category());
            return input;
        }
        input.text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    input.tooLong = true;
    return input;
}

// Whether an answer written to `output` now can reach a reader: the descriptor is open for
// writing and, for a pipe or socket, its other end is still open.
bool canAnswer(int output) {
    const int flags = ::fcntl(output, F_GETFL);
    // fcntl fails on a descriptor that is not open, and a read-only descriptor can take no answer;
    // both count as unable to answer.
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return false;
    }
    pollfd watched{.fd = output, .events = POLLOUT, .revents = 0};
    // With a zero timeout poll only reports the present state and never waits. POLLERR or POLLHUP
    // mean the reader's side is gone, POLLNVAL an invalid descriptor. A pipe that is merely full
    // still counts as answerable.
    return ::poll(&watched, 1, 0) >= 0 && (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

// Why the path may not be removed, or nothing when it may.
std::optional<std::string> refusal(const std::string& root, const std::string& path,
                                   const std::vector<ferrow::JunkLocation>& table) {
    // The junk table is asked first, so its reason is reported when both checks would refuse.
    if (auto refused = ferrow::adminRemovalRefusal(root, path, table)) {
        return refused;
    }
    try {
        // Protected locations and mount points.
        ferrow::SafetyGuard::validateUnresolved(path);
    } catch (const ferrow::SafetyGuard::Violation& violation) {
        // Only SafetyGuard::Violation becomes a refusal; any other exception leaves removeItems
        // and reaches main's handlers.
        return violation.description();
    }
    return std::nullopt;
}

void complain(const std::string& text) {
    std::fputs(("brimvale-admin-helper: " + text + "\n").c_str(), stderr);
}

} // namespace

int removeItems(int input, int output, const std::string& root) {
    const Input read = readAtMost(input, adminremoval::maximumInputBytes);
    // A read error is reported before the length check, so a failed read never reaches the "too
    // long" message.
    if (read.error) {
        complain("cannot read the paths: " + read.error.message());
        return refusedStatus;
    }
    if (read.tooLong) {
        complain("more than " + std::to_string(adminremoval::maximumInputBytes) +
                 " bytes of paths; nothing was removed");
        return refusedStatus;
    }
    const std::optional<std::vector<std::string>> paths = adminremoval::paths(read.text);
    if (!paths) {
        complain("the input ends inside a path; nothing was removed");
        return refusedStatus;
    }
    // Input that parses into no path at all, such as empty input, is refused as a whole.
    if (paths->empty()) {
        complain("no paths on standard input");
        return refusedStatus;
    }
    const std::vector<ferrow::JunkLocation> table = ferrow::adminJunkLocations();
    bool anyFailed = false;
    for (const std::string& path : *paths) {
        // Stopping here returns refusedStatus even when earlier paths were already removed and
        // answered.
        if (!canAnswer(output)) {
            complain("cannot answer: standard output is closed or no longer read; stopped before " +
                     path);
            return refusedStatus;
        }
        std::optional<std::string> failure = refusal(root, path, table);
        // The kind stays `refused` for a refusal; only an error from the removal itself replaces
        // it with the kind failureKindOf derives.
        ferrow::FailureKind kind = ferrow::FailureKind::refused;
        if (!failure) {
            if (const std::error_code removal = ferrow::platform::removeItemBelow(root, path)) {
                failure = removal.message();
                kind = ferrow::failureKindOf(removal);
            }
        }
        anyFailed = anyFailed || failure.has_value();
        const std::string line = adminremoval::line({path, std::move(failure), kind});
        // A failed write ends the call before the next path is judged, so no later path is
        // removed.
        if (const std::error_code written = ferrow::platform::writeAll(output, line)) {
            complain("cannot answer: " + written.message());
            return refusedStatus;
        }
    }
    return anyFailed ? someFailedStatus : removedStatus;
}

} // namespace brimvale::helper
