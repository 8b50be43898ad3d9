#pragma once

#include "platform/Environment.h"
#include "platform/admin/AdminBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferrow::testsupport {

// An administrator backend for tests: no prompt, no superuser. It records every run (the joined
// script and the prompt as the backend receives them) and answers as told. Until told otherwise
// it answers ok with empty output. Safe to use from several threads.
//
//     auto admin = std::make_shared<FakeAdminBackend>();
//     const auto scope = useAdminBackend(admin);
//     admin->answerCancelled();
//     ... code that calls AdminRunner::run ...
//     EXPECT_EQ(admin->calls().size(), 1u);
class FakeAdminBackend : public platform::AdminBackend {
public:
    struct Call {
        std::string script; // the commands joined with " ; "
        std::string prompt; // the prompt text as shown (double quotes already apostrophes)
    };

    // Each answer holds for every later run until another is chosen.
    void answerOk(std::string output = {});
    void answerCancelled();
    // `reason` may be empty (AdminRunner then reports "The command failed.").
    void answerFailed(std::string reason);
    // Runs the script with /bin/sh as the current user: exit status 0 answers ok with its standard
    // output, any other failed with its error output. For tests that need the commands' effect.
    void answerByRunning();

    std::vector<Call> calls() const;
    // The script of the latest run ("" when there was none).
    std::string lastScript() const;

    platform::AdminOutcome run(const std::string& script, const std::string& prompt) override;

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    platform::AdminOutcome answer_ = platform::AdminOutcome::ok({});
    bool runsScripts_ = false;
};

// Makes `backend` the administrator backend of the current environment while the returned object
// lives: `const auto scope = useAdminBackend(fake);`.
platform::ScopedEnvironment useAdminBackend(std::shared_ptr<platform::AdminBackend> backend);

} // namespace ferrow::testsupport
