#include "platform/admin/PkexecBackend.h"

#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/log/Log.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/Utf8.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

constexpr std::string_view statusMarker = "\nbrimvale-admin-status:";

// Runs the script ($1) with the shell ($2) and reports its status on the last line of the error
// output.
constexpr const char* wrapper =
    "\"$2\" -c \"$1\" sh; printf '\\nbrimvale-admin-status:%d\\n' \"$?\" >&2; exit 0";

constexpr int dismissedStatus = 126;

// Takes the wrapper's status line off the end of the error output; nothing when it is not there
// (pkexec never ran the wrapper, or the wrapper was killed).
std::optional<int> takeScriptStatus(std::string& err) {
    const std::size_t marker = err.rfind(statusMarker);
    if (marker == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(err).substr(marker + statusMarker.size());
    if (rest.size() < 2 || rest.back() != '\n') {
        return std::nullopt;
    }
    int status = 0;
    const std::string_view digits = rest.substr(0, rest.size() - 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), status);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    err.erase(marker);
    return status;
}

std::string trimmedTrailingSpace(std::string text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// pkexec's own complaints that no prompt could be shown, in words saying what did not happen and
// what the user can do, its text kept behind them as the details.
std::string inWords(std::string err) {
    const auto details = [&err](const char* sentence) {
        return std::string(sentence) + "\nDetails: " + err;
    };
    if (err.find("Error getting authority") != std::string::npos ||
        err.find("Error initializing authority") != std::string::npos) {
        return details("Nothing was changed: the administrator prompt needs the system's "
                       "authorization service (polkit), which did not answer. Start it, or "
                       "restart the computer, and try again.");
    }
    if (err.find("No authentication agent found") != std::string::npos) {
        return details("Nothing was changed: no password prompt can be shown in this session, "
                       "since no authentication agent runs. Log in to a desktop session that has "
                       "one and try again.");
    }
    return err;
}

} // namespace

std::optional<std::string> PkexecBackend::unavailableReason() const {
    const std::string pkexec = Environment::current()->command("pkexec");
    struct stat info {};
    if (::stat(pkexec.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(pkexec.c_str(), X_OK) != 0) {
        return "Needs the administrator prompt (pkexec), which is not installed.";
    }
    // Every administrator run of the application is a run of its helper.
    if (std::optional<std::string> helper = adminHelperUnavailableReason(
            Environment::current()->command(std::string(adminHelperName)))) {
        return helper;
    }
    return desktopServices().authority;
}

AdminOutcome PkexecBackend::run(const std::string& script, const std::string& /*prompt*/) {
    const auto environment = Environment::current();
    const std::string shell = environment->command("sh");
    // The prompt waits for the user and the script may take long: no time-out. A script running
    // as the superuser could not be signalled by this process anyway.
    ChildResult child = runChild(
        environment->command("pkexec"),
        {"--disable-internal-agent", shell, "-c", wrapper, "brimvale-admin", script, shell},
        std::numeric_limits<double>::infinity());
    if (child.status == -1) {
        return AdminOutcome::failed(replacingInvalidUtf8(child.err));
    }
    const std::optional<int> scriptStatus = takeScriptStatus(child.err);
    std::string err = trimmedTrailingSpace(replacingInvalidUtf8(child.err));
    if (!scriptStatus) {
        if (child.status == dismissedStatus) {
            return AdminOutcome::cancelled();
        }
        return AdminOutcome::failed(inWords(std::move(err)));
    }
    if (*scriptStatus != 0) {
        log::warning(log::Area::helper, "An administrator script ended with status " +
                                            std::to_string(*scriptStatus) + ": " + err);
        return AdminOutcome::failed(std::move(err));
    }
    return AdminOutcome::ok(replacingInvalidUtf8(child.out));
}

AdminProgramOutcome PkexecBackend::runProgram(const std::string& program,
                                              const std::vector<std::string>& arguments,
                                              const std::string& input,
                                              const std::string& /*prompt*/) {
    const auto environment = Environment::current();
    std::vector<std::string> pkexecArguments{"--disable-internal-agent", program};
    pkexecArguments.insert(pkexecArguments.end(), arguments.begin(), arguments.end());
    ChildResult child = runChild(environment->command("pkexec"), pkexecArguments,
                                 std::numeric_limits<double>::infinity(), input);
    // The output is passed on byte for byte: it may name files whose names are no UTF-8.
    std::string output = std::move(child.out);
    std::string err = trimmedTrailingSpace(replacingInvalidUtf8(child.err));
    if (child.status == 0) {
        return {AdminOutcome::Kind::ok, std::move(output), {}};
    }
    // Our programs never end with pkexec's own codes: 126 with nothing written is a dismissed
    // prompt.
    if (child.status == dismissedStatus && output.empty()) {
        return {AdminOutcome::Kind::cancelled, {}, {}};
    }
    // The helper refuses a request as a whole, or some of its items, with the reasons in words.
    log::warning(log::Area::helper,
                 program + (arguments.empty() ? std::string() : " " + arguments.front()) +
                     " ended with status " + std::to_string(child.status) +
                     (err.empty() ? std::string() : ": " + err));
    return {AdminOutcome::Kind::failed, std::move(output), inWords(std::move(err))};
}

std::shared_ptr<AdminBackend> defaultAdminBackend() {
    return std::make_shared<PkexecBackend>();
}

} // namespace ferrow::platform
