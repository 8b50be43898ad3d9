// Where the administrator helper is found for a program in a scratch prefix, and whether the
// administrator backend can be asked for work with what is found there.
#include "platform/AdminHelperLocation.h"

#include "platform/Environment.h"
#include "platform/admin/PkexecBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using testsupport::makeDirs;
using testsupport::TempDir;
using testsupport::writeFile;

const std::string systemInstallReason =
    "Administrator actions need Brimvale installed for the whole system (the package, or sudo "
    "cmake --install to /usr/local).";

void writeProgram(const std::string& path, mode_t mode) {
    writeFile(path, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), mode);
}

// A program installed under `user` (bin, libexec) for the libexec folder `system`: the layout
// `cmake --install --prefix` leaves for a build configured for another prefix.
TEST(AdminHelperLocation, FoundBesideTheProgramOrAtTheInstalledPathOnly) {
    const std::string helper(adminHelperName);
    struct Case {
        const char* name;
        std::vector<std::string> executables; // relative to the scratch folder
        std::vector<std::string> plainFiles;
        std::vector<std::string> folders;
        std::string location;
        bool available;
    };
    const std::vector<Case> cases{
        {"user prefix: helper in its own libexec only",
         {"user/libexec/" + helper},
         {},
         {},
         "system/libexec/" + helper,
         false},
        {"system prefix", {"system/libexec/" + helper}, {}, {}, "system/libexec/" + helper, true},
        {"build tree: beside the program",
         {"user/bin/" + helper},
         {},
         {},
         "user/bin/" + helper,
         true},
        {"beside the program wins over the installed one",
         {"user/bin/" + helper, "system/libexec/" + helper},
         {},
         {},
         "user/bin/" + helper,
         true},
        {"installed but not executable",
         {},
         {"system/libexec/" + helper, "user/bin/" + helper},
         {},
         "system/libexec/" + helper,
         false},
        {"a folder by the helper's name",
         {},
         {},
         {"system/libexec/" + helper},
         "system/libexec/" + helper,
         false},
        {"nothing installed", {}, {}, {}, "system/libexec/" + helper, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        makeDirs(dir / "user/bin");
        makeDirs(dir / "user/libexec");
        makeDirs(dir / "system/libexec");
        for (const std::string& file : c.executables) {
            writeProgram(dir / file, 0755);
        }
        for (const std::string& file : c.plainFiles) {
            writeProgram(dir / file, 0644);
        }
        for (const std::string& folder : c.folders) {
            makeDirs(dir / folder);
        }
        const std::string location = adminHelperLocation(dir / "user/bin", dir / "system/libexec");
        EXPECT_EQ(location, dir / c.location);
        EXPECT_EQ(adminHelperUnavailableReason(location),
                  c.available ? std::nullopt : std::optional(systemInstallReason));
    }
}

// The backend the application asks before offering administrator work answers for the helper
// too; pkexec missing is told first, as nothing could be asked for at all.
TEST(AdminHelperLocation, BackendIsUnavailableWithoutItsHelper) {
    const TempDir dir;
    const std::string helper = dir / "libexec/brimvale-admin-helper";
    makeDirs(dir / "libexec");
    writeProgram(dir / "pkexec", 0755);
    const PkexecBackend backend;
    const auto reasonWith = [&](const std::string& pkexec) {
        Environment environment = *Environment::current();
        environment.commands["pkexec"] = pkexec;
        environment.commands[std::string(adminHelperName)] = helper;
        const ScopedEnvironment scope(std::move(environment));
        return backend.unavailableReason();
    };

    EXPECT_EQ(reasonWith(dir / "pkexec"), systemInstallReason);
    EXPECT_EQ(reasonWith(dir / "no-pkexec"),
              "Needs the administrator prompt (pkexec), which is not installed.");
    writeProgram(helper, 0755);
    EXPECT_EQ(reasonWith(dir / "pkexec"), std::nullopt);
}

} // namespace
} // namespace ferrow::platform
