#pragma once

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale::testsupport {

// Keeps a test's engine work inside the test home (see installTestHome) and off the machine: the
// system-wide junk locations are read under a temporary folder and the simulator and Docker tools
// are absent. Helpers make files in the home and look into its Trash.
class FixtureHome {
public:
    FixtureHome();

    // The path of a name below the home folder.
    std::string path(std::string_view relative) const;
    // Creates a file of `size` bytes below the home folder (with its parents); its path.
    std::string file(std::string_view relative, std::int64_t size) const;
    // The folder holding what lies in the home Trash.
    std::string trashFiles() const;
    // The names directly inside the home Trash, sorted.
    std::vector<std::string> trashContents() const;

private:
    static ferrow::platform::Environment isolated(const std::string& systemRoot);

    ferrow::testsupport::TempDir systemRoot_;
    ferrow::platform::ScopedEnvironment scoped_;
};

} // namespace brimvale::testsupport
