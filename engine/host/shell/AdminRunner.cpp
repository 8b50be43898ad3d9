#include "host/shell/AdminRunner.h"

#include "platform/Environment.h"
#include "platform/admin/PkexecBackend.h"

#include <algorithm>
#include <memory>

namespace ferrow {

AdminRunner::Failure::Failure(Kind kind, std::string description)
    : kind_(kind), description_(std::move(description)) {}

AdminRunner::Failure AdminRunner::Failure::failed(std::string message) {
    return Failure(Kind::failed, std::move(message));
}

AdminRunner::Failure AdminRunner::Failure::cancelled() {
    return Failure(Kind::cancelled, "The administrator password prompt was cancelled.");
}

std::string AdminRunner::run(const std::vector<std::string>& commands, const std::string& prompt) {
    std::string script;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        script += i == 0 ? "" : " ; ";
        script += commands[i];
    }
    // A program argument ends at its first NUL byte: such a script would run cut short.
    if (script.find('\0') != std::string::npos) {
        throw Failure::failed("Could not build the admin script.");
    }
    std::string shownPrompt = prompt;
    std::replace(shownPrompt.begin(), shownPrompt.end(), '"', '\'');

    std::shared_ptr<platform::AdminBackend> backend =
        platform::Environment::current()->adminBackend;
    if (!backend) {
        backend = platform::defaultAdminBackend();
    }
    platform::AdminOutcome outcome = backend->run(script, shownPrompt);
    switch (outcome.kind) {
    case platform::AdminOutcome::Kind::ok:
        return std::move(outcome.text);
    case platform::AdminOutcome::Kind::cancelled:
        throw Failure::cancelled();
    case platform::AdminOutcome::Kind::failed:
        break;
    }
    throw Failure::failed(outcome.text.empty() ? "The command failed." : std::move(outcome.text));
}

} // namespace ferrow
