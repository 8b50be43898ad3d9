/*
 * Tests the apptexts helpers that turn installed-application records into display text. source
 * names where an application came from, based on its origin and the isApple and isAppStore flags.
 * notChecked names the applications whose updates are not checked, grouped by reason. Each test
 * runs a table of cases built from bare InstalledApp values.
 */
#include "screens/applications/AppTexts.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(AppTexts, SourceNamesWhereTheApplicationCameFrom) {
    using Origin = ferrow::InstalledApp::Origin;
    const struct Case {
        Origin origin;
        bool isApple;
        bool isAppStore;
        const char* expected;
    } cases[] = {
        {Origin::bundle, true, false, "System"},
        {Origin::bundle, false, true, "Other"},
        {Origin::bundle, false, false, "Other"},
        {Origin::appImage, false, false, "AppImage"},
        {Origin::flatpakUser, false, false, "Flatpak"},
        {Origin::flatpakSystem, false, false, "Flatpak"},
        {Origin::package, false, false, "System package"},
    };
    // A bundle reads "System" only when isApple is set; the App Store flag alone still gives
    // "Other".
    for (const Case& c : cases) {
        ferrow::InstalledApp app;
        app.origin = c.origin;
        app.isApple = c.isApple;
        app.isAppStore = c.isAppStore;
        EXPECT_EQ(apptexts::source(app), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(AppTexts, NotCheckedNamesTheAppsNoSourceIsAskedAbout) {
    using Origin = ferrow::InstalledApp::Origin;
    // feed gives the application an update feed URL; without one an AppImage counts as unchecked.
    const auto app = [](const char* name, Origin origin, bool feed) {
        ferrow::InstalledApp made;
        made.name = name;
        made.origin = origin;
        if (feed) {
            made.feedURL = "https://example.org/feed.xml";
        }
        return made;
    };
    const struct Case {
        std::vector<ferrow::InstalledApp> apps;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{app("Notes", Origin::flatpakUser, false), app("Maps", Origin::flatpakSystem, false),
          app("Editor", Origin::appImage, true)},
         ""},
        {{app("Files", Origin::package, false), app("Notes", Origin::flatpakUser, false),
          app("Terminal", Origin::package, false), app("Tool", Origin::appImage, false)},
         "Not checked, updated by the system's package manager: Files, Terminal. "
         "Not checked, no update feed: Tool."},
        {{app("Tool", Origin::appImage, false)}, "Not checked, no update feed: Tool."},
    };
    // An empty list, and a list where every application can be checked, both give empty text.
    // Package applications are grouped first, in input order, then AppImages without a feed.
    for (const Case& c : cases) {
        EXPECT_EQ(apptexts::notChecked(c.apps), QString::fromUtf8(c.expected)) << c.expected;
    }
}

} // namespace
} // namespace brimvale
