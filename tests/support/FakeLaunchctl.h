#pragma once

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace ferrow::testsupport {

// A stand-in for launchctl: a script that logs every call's arguments and answers the queries
// with the output a test recorded. It is the environment's "launchctl" command while the object
// lives.
class FakeLaunchctl {
public:
    FakeLaunchctl();

    // What the script prints for a verb: "disabled-user" (print-disabled of a GUI domain),
    // "disabled-system", "list", or any other verb it is called with ("bootstrap", "disable").
    void answer(const std::string& verb, const std::string& output, int status = 0,
                const std::string& errorOutput = {});

    // The arguments of each call so far, in order.
    std::vector<std::vector<std::string>> calls() const;

    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
    std::unique_ptr<platform::ScopedEnvironment> scope_;
};

} // namespace ferrow::testsupport
