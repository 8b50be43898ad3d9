// The Applications model's update check, with a fake update source in place of the network.
#include "models/modules/ApplicationsModel.h"

#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>

namespace brimvale {
namespace {

using namespace testsupport;

// Builds an update of the given application to the given version; the developer name and the
// download address, made from the application's name, are fixed test values.
ferrow::AppUpdate updateOf(const ferrow::InstalledApp& app, const std::string& version) {
    return {app, version, "Developer", "https://example.com/" + app.name + ".tar.gz"};
}

using ApplicationsUpdateTest = ApplicationsTest;

TEST_F(ApplicationsUpdateTest, ANewerVersionIsListedAndLateProgressIsDropped) {
    // Only the editor gets a feed address, yet both applications reach the update source.
    apps.bundle("Editor", "com.example.editor", 8192, false, "https://example.com/feed.xml");
    apps.bundle("Notes", "com.example.notes");
    ASSERT_TRUE(waitFor(model().scan()));

    ferrow::ProgressHandler kept;
    std::vector<std::string> checked;
    // The check holds until its report is on screen: a check that ends at once may skip it.
    Gate reportShown;
    // The fake source records the names it is given, reports one progress step, keeps the handler
    // for use after the check has ended, and blocks until the gate opens.
    engine->updateSource = [&](const std::vector<ferrow::InstalledApp>& list,
                               const ferrow::ProgressHandler& progress) {
        for (const auto& app : list) {
            checked.push_back(app.name);
        }
        progress({0.5, "Checking 1 of 2"});
        kept = progress;
        reportShown.wait();
        // Only the first application gets an update, and the count of applications checked is the
        // list's size.
        return ferrow::UpdateCheckResult{{updateOf(list[0], "2.0")}, {}, list.size()};
    };
    std::vector<std::string> messages;
    // Records each progress message the phase carries, so the test sees exactly which reports
    // reached the model.
    QObject::connect(&model().updates(), &ApplicationsUpdates::phaseChanged, [&] {
        if (const auto progress = model().updates().phase().progress()) {
            messages.push_back(progress->message);
        }
    });
    auto check = model().checkUpdates();
    ASSERT_TRUE(waitUntil([&] { return !messages.empty(); }));
    reportShown.open();
    ASSERT_TRUE(waitFor(check));
    drain();
    EXPECT_EQ(checked, (std::vector<std::string>{"Editor", "Notes"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"Checking 1 of 2"}));
    ASSERT_EQ(model().updates().updates().size(), 1u);
    EXPECT_EQ(model().updates().updates()[0].latestVersion, "2.0");
    EXPECT_TRUE(model().updates().phase().isDone());

    // A report reaching the GUI thread after the check ended changes nothing.
    kept({1.0, "Checking 2 of 2"});
    drain();
    EXPECT_TRUE(model().updates().phase().isDone());
}

TEST_F(ApplicationsUpdateTest, OverlappingChecksKeepTheNewestAnswer) {
    engine->plantedScans = {{plantedApp("Editor", "com.example.editor")}};
    engine->plantedOrphans = std::vector<ferrow::Leftover>{};
    ASSERT_TRUE(waitFor(model().scan()));
    Gate olderHeld;
    std::atomic<int> calls{0};
    engine->updateSource = [&](const std::vector<ferrow::InstalledApp>& list,
                               const ferrow::ProgressHandler&) {
        // The first call blocks and answers 1.5; any later call answers 3.0 at once.
        if (calls++ == 0) {
            olderHeld.wait();
            return ferrow::UpdateCheckResult{{updateOf(list[0], "1.5")}, {}, 1};
        }
        return ferrow::UpdateCheckResult{{updateOf(list[0], "3.0")}, {}, 1};
    };
    auto older = model().checkUpdates();
    // The older check must be inside the source before the newer one starts, so the two overlap.
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));
    auto newer = model().checkUpdates();
    ASSERT_TRUE(waitFor(newer));
    EXPECT_TRUE(model().updates().phase().isDone());
    // The older check is released only after the newer one has finished; its 1.5 answer arrives
    // last and must not replace 3.0.
    olderHeld.open();
    ASSERT_TRUE(waitFor(older));
    ASSERT_EQ(model().updates().updates().size(), 1u);
    EXPECT_EQ(model().updates().updates()[0].latestVersion, "3.0");
    EXPECT_TRUE(model().updates().phase().isDone());
}

// With no scan run, the source is called with an empty list and answers with an empty result.
TEST_F(ApplicationsUpdateTest, WithoutApplicationsTheCheckEndsEmpty) {
    engine->updateSource = [](const std::vector<ferrow::InstalledApp>& list,
                              const ferrow::ProgressHandler&) {
        EXPECT_TRUE(list.empty());
        return ferrow::UpdateCheckResult{};
    };
    auto check = model().checkUpdates();
    ASSERT_TRUE(waitFor(check));
    EXPECT_TRUE(model().updates().updates().empty());
    EXPECT_TRUE(model().updates().phase().isDone());
}

} // namespace
} // namespace brimvale
