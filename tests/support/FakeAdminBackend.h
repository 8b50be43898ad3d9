#pragma once

#include "platform/Environment.h"
#include "platform/admin/AdminBackend.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferrow::testsupport {

// An administrator backend for tests: no prompt, no superuser. It records every run (a script and
// its prompt, or a program with its arguments, input and prompt, as the backend receives them) and
// answers as told. Until told otherwise it answers ok with empty output. Safe to use from several
// threads.
//
//     auto admin = std::make_shared<FakeAdminBackend>();
//     const auto scope = useAdminBackend(admin);
//     admin->answerCancelled();
//     ... code that calls AdminRunner::run ...
//     EXPECT_EQ(admin->calls().size(), 1u);
class FakeAdminBackend : public platform::AdminBackend {
public:
    struct Call {
        std::string script;  // the commands joined with " ; "; empty for a program
        std::string prompt;  // the prompt text as shown (double quotes already apostrophes)
        std::string program; // the program's path; empty for a script
        std::vector<std::string> arguments;
        std::string input; // the program's standard input
    };

    // Each answer holds for every later run until another is chosen. A program gets `output` as
    // its standard output for ok, and none for the others.
    void answerOk(std::string output = {});
    void answerCancelled();
    // `reason` may be empty (AdminRunner then reports "The command failed.").
    void answerFailed(std::string reason);
    // Runs the script with /bin/sh, or the program itself with its input, as the current user:
    // exit status 0 answers ok with the standard output, any other failed with the error output
    // (and a program's standard output). For tests that need the work done, such as the
    // administrator helper's removals in a temporary tree: the helper built for the tests takes
    // the environment's `systemLibraryRoot` (when set) for "/".
    void answerByRunning();

    std::vector<Call> calls() const;
    // The script of the latest run ("" when there was none).
    std::string lastScript() const;

    platform::AdminOutcome run(const std::string& script, const std::string& prompt) override;
    platform::AdminProgramOutcome runProgram(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& input,
                                             const std::string& prompt) override;

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    platform::AdminOutcome answer_ = platform::AdminOutcome::ok({});
    bool runsScripts_ = false;
};

// Makes `backend` the administrator backend of the current environment while the returned object
// lives: `const auto scope = useAdminBackend(fake);`.
platform::ScopedEnvironment useAdminBackend(std::shared_ptr<platform::AdminBackend> backend);

// The administrator helper built for the tests (the installed program's copy that takes for "/"
// the folder BRIMVALE_TEST_SYSTEM_ROOT names); every test's environment names it in its command
// table.
std::string builtAdminHelper();

} // namespace ferrow::testsupport
