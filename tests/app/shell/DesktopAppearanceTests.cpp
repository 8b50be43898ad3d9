// The desktop's look through its settings portal, served by a fake on a private session bus: the
// colour scheme read with ReadOne (or Read from an older portal) and followed as it changes, the
// user's choice above it, and the interface font's family.
#include "FakeSettingsPortal.h"
#include "PrivateBus.h"
#include "app/support/Waiting.h"
#include "design/style/Appearance.h"
#include "shell/platform/DesktopAppearance.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testsupport::FakeSettingsPortal;
using testsupport::PrivateBus;
using Scheme = Appearance::Scheme;

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");

// Each test starts with nothing forcing the scheme, as the application does, on the light
// platform palette of the off-screen platform; the widget tests' light override comes back after.
class DesktopAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Appearance::setOverride(std::nullopt);
        Appearance::setPreference(Appearance::Preference::system);
        ASSERT_FALSE(Appearance::isDark());
    }
    void TearDown() override {
        Appearance::setPreference(Appearance::Preference::system);
        Appearance::setDesktopScheme(std::nullopt);
        Appearance::setOverride(Scheme::light);
    }

    QDBusConnection connection(const char* role) {
        return bus.connect(QStringLiteral("%1-%2").arg(QLatin1String(role)).arg(++connections));
    }

    PrivateBus bus;
    int connections = 0;
};

TEST_F(DesktopAppearanceTest, TheDesktopsColourSchemeDecides) {
    const struct {
        const char* name;
        QMap<FakeSettingsPortal::Key, QVariant> settings;
        bool olderPortal;
        std::optional<Scheme> scheme;
    } cases[] = {
        {"prefers dark", {{{appearanceGroup, colorScheme}, 1u}}, false, Scheme::dark},
        {"prefers light", {{{appearanceGroup, colorScheme}, 2u}}, false, Scheme::light},
        {"no preference", {{{appearanceGroup, colorScheme}, 0u}}, false, std::nullopt},
        {"a value no portal sends", {{{appearanceGroup, colorScheme}, 7u}}, false, std::nullopt},
        {"text instead of a number",
         {{{appearanceGroup, colorScheme}, QStringLiteral("dark")}},
         false,
         std::nullopt},
        {"no such setting", {}, false, std::nullopt},
        {"an older portal that knows Read only",
         {{{appearanceGroup, colorScheme}, 1u}},
         true,
         Scheme::dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSettingsPortal portal(connection("portal"), c.settings, c.olderPortal);
        ASSERT_TRUE(portal.isRegistered());
        DesktopAppearance desktop(connection("app"));
        ASSERT_TRUE(desktop.waitForAnswers(10s));
        EXPECT_EQ(desktop.scheme(), c.scheme);
        EXPECT_EQ(Appearance::desktopScheme(), c.scheme);
        EXPECT_EQ(Appearance::isDark(), c.scheme == Scheme::dark);
        EXPECT_GT(portal.reads(), 0);
    }
    // Gone, the object takes what the desktop said with it.
    EXPECT_EQ(Appearance::desktopScheme(), std::nullopt);
}

TEST_F(DesktopAppearanceTest, WithoutAPortalOrABusTheSchemeStaysUnknown) {
    {
        DesktopAppearance desktop(connection("app"));
        EXPECT_TRUE(desktop.waitForAnswers(10s));
        EXPECT_EQ(desktop.scheme(), std::nullopt);
        EXPECT_TRUE(desktop.fontFamily().isEmpty());
    }
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/brimvale-bus"), QStringLiteral("no-bus"));
    {
        DesktopAppearance desktop(none);
        EXPECT_TRUE(desktop.waitForAnswers(0ms));
        EXPECT_EQ(desktop.scheme(), std::nullopt);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    EXPECT_FALSE(Appearance::isDark());
}

TEST_F(DesktopAppearanceTest, FollowsTheSchemeAsTheDesktopChangesIt) {
    FakeSettingsPortal portal(connection("portal"), {{{appearanceGroup, colorScheme}, 2u}});
    DesktopAppearance desktop(connection("app"));
    ASSERT_TRUE(desktop.waitForAnswers(10s));
    ASSERT_FALSE(Appearance::isDark());
    QSignalSpy changed(&Appearance::instance(), &Appearance::changed);

    // The bus adds the client's match rule for the signal in its own time: the desktop says it
    // again until the client hears it, as it would on every later change.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        portal.change(appearanceGroup, colorScheme, 1u);
        return Appearance::isDark();
    }));
    EXPECT_EQ(changed.count(), 1);

    // Another setting changing leaves the scheme alone.
    portal.change(interfaceGroup, QStringLiteral("gtk-theme"), QStringLiteral("Adwaita"));
    portal.change(QStringLiteral("org.example.other"), colorScheme, 2u);
    testsupport::drain();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(Appearance::isDark());

    // "No preference" hands the decision back to the platform palette (light here).
    portal.change(appearanceGroup, colorScheme, 0u);
    ASSERT_TRUE(testsupport::waitUntil([] { return !Appearance::isDark(); }));
    EXPECT_EQ(desktop.scheme(), std::nullopt);
    EXPECT_EQ(changed.count(), 2);
}

// What the user chose stands above the desktop, and the environment's override above both.
TEST_F(DesktopAppearanceTest, TheUsersChoiceAndTheOverrideStandAboveTheDesktop) {
    FakeSettingsPortal portal(connection("portal"), {{{appearanceGroup, colorScheme}, 1u}});
    DesktopAppearance desktop(connection("app"));
    ASSERT_TRUE(desktop.waitForAnswers(10s));
    ASSERT_TRUE(Appearance::isDark());

    Appearance::setPreference(Appearance::Preference::light);
    EXPECT_FALSE(Appearance::isDark());
    portal.change(appearanceGroup, colorScheme, 1u);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(Appearance::isDark());
    Appearance::setPreference(Appearance::Preference::system);
    EXPECT_TRUE(Appearance::isDark());

    Appearance::setOverride(Scheme::light);
    Appearance::setPreference(Appearance::Preference::dark);
    EXPECT_FALSE(Appearance::isDark());
}

TEST_F(DesktopAppearanceTest, ReadsTheFamilyOfTheDesktopsInterfaceFont) {
    FakeSettingsPortal portal(connection("portal"),
                              {{{interfaceGroup, QStringLiteral("font-name")},
                                QStringLiteral("DejaVu Serif Bold Italic 10.5")}});
    DesktopAppearance desktop(connection("app"));
    ASSERT_TRUE(desktop.waitForAnswers(10s));
    EXPECT_EQ(desktop.fontFamily().toStdString(), "DejaVu Serif");
}

TEST(DesktopFontName, FamilyWithoutStyleAndSize) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cantarell 11", "Cantarell"},
        {"Noto Sans, 10", "Noto Sans"},
        {"Noto Sans,Sans 10", "Noto Sans"},
        {"Ubuntu Medium Italic 12", "Ubuntu"},
        {"Source Sans 3 Semi-Bold 10.5", "Source Sans 3"},
        {"Inter", "Inter"},
        {"", ""},
    };
    for (const auto& [description, family] : cases) {
        EXPECT_EQ(DesktopAppearance::familyOfFontName(QString::fromUtf8(description)).toStdString(),
                  family)
            << description;
    }
}

} // namespace
} // namespace brimvale
