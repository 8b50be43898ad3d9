#include "platform/Environment.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ferrow::platform {
namespace {

TEST(Environment, TestProcessRunsInTemporaryHome) {
    const auto environment = Environment::current();
    EXPECT_EQ(environment->home, ferrow::testsupport::testHome());
    EXPECT_EQ(environment->dataHome, ferrow::testsupport::testHome() + "/.local/share");
    EXPECT_EQ(environment->applicationDataFolder,
              ferrow::testsupport::testHome() + "/.local/share/Brimvale");
    EXPECT_TRUE(environment->mountedVolumes().empty());
}

TEST(Environment, CommandTableFallsBackToTheNameItself) {
    Environment environment = *Environment::current();
    environment.commands["docker"] = "/opt/fake/docker";
    ScopedEnvironment scoped(environment);
    EXPECT_EQ(Environment::current()->command("docker"), "/opt/fake/docker");
    EXPECT_EQ(Environment::current()->command("launchctl"), "/bin/launchctl");
    EXPECT_EQ(Environment::current()->command("nonesuch"), "nonesuch");
}

TEST(Environment, ScopedEnvironmentRestoresThePreviousOne) {
    const auto before = Environment::current();
    {
        Environment other = *before;
        other.home = "/nowhere";
        ScopedEnvironment scoped(other);
        EXPECT_EQ(Environment::current()->home, "/nowhere");
    }
    EXPECT_EQ(Environment::current()->home, before->home);
}

} // namespace
} // namespace ferrow::platform
