/*
 * Runs the helper's maintenance tasks and answers for each one in the removal protocol's line
 * format. The id "dns" runs resolvectl flush-caches as a child process. Any other id syncs the
 * file systems and writes "3\n" to drop_caches. A failed task's line carries
 * FailureKind::toolFailed, and the first answer that cannot be written stops the run.
 */
#include "TaskCommand.h"

#include "RemoveCommand.h"

#include "platform/admin/AdminRemovalProtocol.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/UniqueFd.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale::helper {
namespace {

constexpr const char* resolvectl = "/usr/bin/resolvectl";
constexpr const char* dropCaches = "/proc/sys/vm/drop_caches";
constexpr double taskTimeout = 300;

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Why the task failed; nothing when it succeeded.
std::optional<std::string> flushDns() {
    const ferrow::platform::ChildResult child =
        ferrow::platform::runChild(resolvectl, {"flush-caches"}, taskTimeout);
    if (child.status == 0) {
        return std::nullopt;
    }
    // The reason is the tool's error output with invalid UTF-8 replaced and trailing spaces and
    // newlines cut, so "no link\n\n" becomes "no link". When the text is all blank,
    // find_last_not_of gives npos, npos + 1 wraps to 0 and everything is erased, which selects the
    // fixed message.
    std::string reason = ferrow::platform::replacingInvalidUtf8(child.err);
    reason.erase(reason.find_last_not_of(" \n") + 1);
    return reason.empty() ? std::string("resolvectl could not flush the caches.") : reason;
}

// sync runs first so that dirty pages are written back before the caches are dropped.
std::optional<std::string> freeMemory() {
    ::sync();
    const ferrow::platform::UniqueFd file(::open(dropCaches, O_WRONLY | O_CLOEXEC));
    if (!file) {
        return errnoText(dropCaches);
    }
    constexpr std::string_view all = "3\n";
    // Anything but the full two bytes written counts as a failure.
    if (::write(file.get(), all.data(), all.size()) != static_cast<ssize_t>(all.size())) {
        return errnoText(dropCaches);
    }
    return std::nullopt;
}

} // namespace

int runTasks(const std::vector<std::string>& tasks, int output) {
    namespace adminremoval = ferrow::platform::adminremoval;
    bool anyFailed = false;
    for (const std::string& task : tasks) {
        // Every id other than "dns" runs freeMemory.
        std::optional<std::string> failure = task == "dns" ? flushDns() : freeMemory();
        anyFailed = anyFailed || failure.has_value();
        const std::string line =
            adminremoval::line({task, std::move(failure), ferrow::FailureKind::toolFailed});
        // A failed answer returns refusedStatus at once, and the remaining tasks are not run.
        if (ferrow::platform::writeAll(output, line)) {
            return refusedStatus;
        }
    }
    return anyFailed ? someFailedStatus : removedStatus;
}

} // namespace brimvale::helper
