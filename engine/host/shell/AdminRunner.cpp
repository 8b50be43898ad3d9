/*
 * Runs work as administrator through the environment's admin backend, or the default one when the
 * environment has none. Both entry points first ask the backend why it is unavailable and fail
 * with that reason. `run` joins shell commands into one script and throws Failure on cancel or
 * failure. `runProgram` runs one program with arguments and input, and returns any output together
 * with an optional Failure.
 */
#include "host/shell/AdminRunner.h"

#include "platform/Environment.h"
#include "platform/admin/PkexecBackend.h"

#include <algorithm>
#include <memory>

namespace ferrow {
namespace {

// The prompt with every double quote turned into an apostrophe.
std::string shown(std::string prompt) {
    // A prompt `Remove "Foo"` is shown as `Remove 'Foo'`.
    std::replace(prompt.begin(), prompt.end(), '"', '\'');
    return prompt;
}

std::shared_ptr<platform::AdminBackend> currentBackend() {
    std::shared_ptr<platform::AdminBackend> backend =
        platform::Environment::current()->adminBackend;
    // The environment's backend wins; without one the default is used.
    return backend ? backend : platform::defaultAdminBackend();
}

AdminRunner::Failure failedWith(std::string reason) {
    // An empty reason from the backend becomes a generic message.
    return AdminRunner::Failure::failed(reason.empty() ? "The command failed." : std::move(reason));
}

} // namespace

AdminRunner::Failure::Failure(Kind kind, std::string description)
    : kind_(kind), description_(std::move(description)) {}

AdminRunner::Failure AdminRunner::Failure::failed(std::string message) {
    return Failure(Kind::failed, std::move(message));
}

AdminRunner::Failure AdminRunner::Failure::cancelled() {
    return Failure(Kind::cancelled, "The administrator password prompt was cancelled.");
}

std::optional<std::string> AdminRunner::unavailableReason() {
    return currentBackend()->unavailableReason();
}

std::string AdminRunner::run(const std::vector<std::string>& commands, const std::string& prompt) {
    const std::shared_ptr<platform::AdminBackend> backend = currentBackend();
    if (auto reason = backend->unavailableReason()) {
        throw Failure::failed(std::move(*reason));
    }
    std::string script;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Commands are joined in order, so {"a", "b"} makes "a ; b".
        script += i == 0 ? "" : " ; ";
        script += commands[i];
    }
    // A program argument ends at its first NUL byte: such a script would run cut short.
    if (script.find('\0') != std::string::npos) {
        throw Failure::failed("Could not build the admin script.");
    }
    platform::AdminOutcome outcome = backend->run(script, shown(prompt));
    switch (outcome.kind) {
    case platform::AdminOutcome::Kind::ok:
        return std::move(outcome.text);
    case platform::AdminOutcome::Kind::cancelled:
        throw Failure::cancelled();
    case platform::AdminOutcome::Kind::failed:
        break;
    }
    // A failed outcome's text becomes the failure message.
    throw failedWith(std::move(outcome.text));
}

AdminRunner::ProgramRun AdminRunner::runProgram(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const std::string& input,
                                                const std::string& prompt) {
    const std::shared_ptr<platform::AdminBackend> backend = currentBackend();
    if (auto reason = backend->unavailableReason()) {
        // Unlike run, nothing is thrown: the failure comes back with empty output.
        return {{}, Failure::failed(std::move(*reason))};
    }
    platform::AdminProgramOutcome outcome =
        backend->runProgram(program, arguments, input, shown(prompt));
    switch (outcome.kind) {
    case platform::AdminOutcome::Kind::ok:
        return {std::move(outcome.output), std::nullopt};
    case platform::AdminOutcome::Kind::cancelled:
        // Output produced before the cancel is kept beside the failure.
        return {std::move(outcome.output), Failure::cancelled()};
    case platform::AdminOutcome::Kind::failed:
        break;
    }
    return {std::move(outcome.output), failedWith(std::move(outcome.reason))};
}

} // namespace ferrow
