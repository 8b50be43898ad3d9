#include "support/FakeAdminBackend.h"

#include "platform/process/ChildProcess.h"

#include <limits>

namespace ferrow::testsupport {

void FakeAdminBackend::answerOk(std::string output) {
    const std::lock_guard lock(mutex_);
    answer_ = platform::AdminOutcome::ok(std::move(output));
    runsScripts_ = false;
}

void FakeAdminBackend::answerCancelled() {
    const std::lock_guard lock(mutex_);
    answer_ = platform::AdminOutcome::cancelled();
    runsScripts_ = false;
}

void FakeAdminBackend::answerFailed(std::string reason) {
    const std::lock_guard lock(mutex_);
    answer_ = platform::AdminOutcome::failed(std::move(reason));
    runsScripts_ = false;
}

void FakeAdminBackend::answerByRunning() {
    const std::lock_guard lock(mutex_);
    runsScripts_ = true;
}

std::vector<FakeAdminBackend::Call> FakeAdminBackend::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

std::string FakeAdminBackend::lastScript() const {
    const std::lock_guard lock(mutex_);
    return calls_.empty() ? std::string() : calls_.back().script;
}

platform::AdminOutcome FakeAdminBackend::run(const std::string& script, const std::string& prompt) {
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back({script, prompt});
        if (!runsScripts_) {
            return answer_;
        }
    }
    const platform::ChildResult child =
        platform::runChild("/bin/sh", {"-c", script}, std::numeric_limits<double>::infinity());
    if (child.status == 0) {
        return platform::AdminOutcome::ok(child.out);
    }
    std::string reason = child.err;
    reason.erase(reason.find_last_not_of(" \t\r\n") + 1);
    return platform::AdminOutcome::failed(std::move(reason));
}

platform::ScopedEnvironment useAdminBackend(std::shared_ptr<platform::AdminBackend> backend) {
    platform::Environment environment = *platform::Environment::current();
    environment.adminBackend = std::move(backend);
    return platform::ScopedEnvironment(std::move(environment));
}

} // namespace ferrow::testsupport
