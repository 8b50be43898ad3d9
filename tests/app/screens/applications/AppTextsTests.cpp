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
        {Origin::bundle, true, false, "Apple"},
        {Origin::bundle, false, true, "App Store"},
        {Origin::bundle, false, false, "Web"},
        {Origin::appImage, false, false, "AppImage"},
        {Origin::flatpakUser, false, false, "Flatpak"},
        {Origin::flatpakSystem, false, false, "Flatpak"},
        {Origin::package, false, false, "Package"},
    };
    for (const Case& c : cases) {
        ferrow::InstalledApp app;
        app.origin = c.origin;
        app.isApple = c.isApple;
        app.isAppStore = c.isAppStore;
        EXPECT_EQ(apptexts::source(app), QString::fromUtf8(c.expected)) << c.expected;
    }
}

} // namespace
} // namespace brimvale
