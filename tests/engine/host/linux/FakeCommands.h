#pragma once

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace ferrow::testsupport {

// Fake programs in a temporary folder, standing for logical commands of the environment's
// command table while the object lives. Each records its name and arguments in one shared log,
// in the order the calls were made, and answers by the first rule whose shell pattern matches its
// arguments joined by blanks (no rule: no output, status 0).
//
//     FakeCommands fakes({"flatpak", "apt-get"});
//     fakes.answer("apt-get", "-s remove *", "Remv hello [1.0]\n");
//     ... code under test ...
//     EXPECT_EQ(fakes.calls(), (Calls{{"apt-get", "-s", "remove", "hello"}}));
class FakeCommands {
public:
    using Calls = std::vector<std::vector<std::string>>;

    explicit FakeCommands(const std::vector<std::string>& names);

    void answer(const std::string& name, const std::string& pattern, const std::string& output,
                int status = 0, const std::string& errorOutput = {});
    // Every call so far: the command's name, then its arguments.
    Calls calls() const;
    // The fake's path, as the command table names it.
    std::string path(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
    int rules_ = 0;
    std::unique_ptr<platform::ScopedEnvironment> scope_;
};

} // namespace ferrow::testsupport
