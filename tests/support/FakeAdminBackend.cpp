/*
 * Implements the recording administrator backend. Both run and runProgram first append a Call
 * under the mutex, then either return the stored answer or, after answerByRunning, release the
 * lock and really run the script through /bin/sh or the program through /usr/bin/env as the
 * current user. useAdminBackend installs a backend into a copy of the current environment for as
 * long as the returned scope lives.
 */
#include "support/FakeAdminBackend.h"

#include "platform/process/ChildProcess.h"

#include <limits>

namespace ferrow::testsupport {
namespace {

std::string trimmed(std::string text) {
    // Strips trailing blanks and line ends; text made only of them becomes empty, since npos + 1
    // wraps to 0.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

} // namespace

void FakeAdminBackend::answerOk(std::string output) {
    const std::lock_guard lock(mutex_);
    answer_ = platform::AdminOutcome::ok(std::move(output));
    // Choosing a stored answer turns running off again, so the latest choice wins.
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
    // The stored answer is kept but ignored while running is on.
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
        // The call is recorded before any answer is chosen, so cancelled and failed runs are
        // counted too.
        calls_.push_back(
            {.script = script, .prompt = prompt, .program = {}, .arguments = {}, .input = {}});
        if (!runsScripts_) {
            return answer_;
        }
    }
    // The lock was released first, so other threads can record or query while a child runs with no
    // time limit.
    const platform::ChildResult child =
        platform::runChild("/bin/sh", {"-c", script}, std::numeric_limits<double>::infinity());
    if (child.status == 0) {
        return platform::AdminOutcome::ok(child.out);
    }
    return platform::AdminOutcome::failed(trimmed(child.err));
}

platform::AdminProgramOutcome
FakeAdminBackend::runProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& input, const std::string& prompt) {
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back({.script = {},
                          .prompt = prompt,
                          .program = program,
                          .arguments = arguments,
                          .input = input});
        if (!runsScripts_) {
            // A stored ok answer's text becomes the program's output; the text of any other answer
            // becomes its error part, with no output.
            if (answer_.kind == platform::AdminOutcome::Kind::ok) {
                return {answer_.kind, answer_.text, {}};
            }
            return {answer_.kind, {}, answer_.text};
        }
    }
    // The helper built for the tests takes the environment's stand-in for "/" as its root.
    const std::string& root = platform::Environment::current()->systemLibraryRoot;
    // env sets the root variable for the child alone, leaving this process's environment as it is;
    // the value is passed even when empty.
    std::vector<std::string> withRoot{"BRIMVALE_TEST_SYSTEM_ROOT=" + root, program};
    withRoot.insert(withRoot.end(), arguments.begin(), arguments.end());
    platform::ChildResult child = platform::runChild(
        "/usr/bin/env", withRoot, std::numeric_limits<double>::infinity(), input);
    if (child.status == 0) {
        return {platform::AdminOutcome::Kind::ok, std::move(child.out), {}};
    }
    // On failure the program's standard output is kept alongside the trimmed error output.
    return {platform::AdminOutcome::Kind::failed, std::move(child.out), trimmed(child.err)};
}

platform::ScopedEnvironment useAdminBackend(std::shared_ptr<platform::AdminBackend> backend) {
    // Only this field of a copy is replaced; every other setting stays as it currently is.
    platform::Environment environment = *platform::Environment::current();
    environment.adminBackend = std::move(backend);
    return platform::ScopedEnvironment(std::move(environment));
}

std::string builtAdminHelper() {
    // The path is a macro fixed when the tests are built.
    return BRIMVALE_TEST_ADMIN_HELPER;
}

} // namespace ferrow::testsupport
