// Every test process runs in a fresh temporary home. HOME and the XDG folders point inside it and
// the engine's environment is built from it, with no mounted volumes, so no test can reach the
// real home, Trash, settings or history. The home is emptied before each test.
#include "support/TestHome.h"

#include "support/FakeAdminBackend.h"
#include "support/TempDir.h"

#include "platform/Environment.h"
#include "platform/admin/AdminHelperLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ferrow::testsupport {
namespace {

std::string& homeSlot() {
    static std::string home;
    return home;
}

// Every test starts from an empty home, also when several tests run in one process.
class FreshHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        removeTree(homeSlot());
        makeDirs(homeSlot());
    }
};

} // namespace

const std::string& testHome() {
    return homeSlot();
}

std::unique_ptr<TempDir> installTestHome() {
    auto root = std::make_unique<TempDir>();
    const std::string home = root->path() + "/home";
    makeDirs(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    homeSlot() = home;

    platform::Environment environment = platform::Environment::fromProcess();
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    environment.applicationFolders = {home + "/Applications"};
    environment.confineDesktopProfile(root->path() + "/system");
    environment.commands[std::string(platform::adminHelperName)] = builtAdminHelper();
    platform::Environment::setCurrent(std::move(environment));

    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
    return root;
}

} // namespace ferrow::testsupport
