// The Settings screen: its tabs made afresh, About, and every setting edited on the screen read
// back by the options of the next scan (from the settings file, as a new start reads it).
#include "screens/settings/AboutSettings.h"
#include "screens/settings/GeneralSettings.h"
#include "screens/settings/PathListSettings.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/settings/StepperRow.h"

#include "SettingsTestSupport.h"
#include "app/widget-support/WidgetProbe.h"
#include "design/chrome/ModuleHeader.h"
#include "design/chrome/SegmentedControl.h"
#include "design/text/TextView.h"
#include "platform/Environment.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::ScriptedChooser;

// Catches the addresses the screen opens.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler for https links, so QDesktopServices::openUrl calls
    // open() instead of starting a browser; the destructor unregisters it again.
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Holds every link opened, in the order it was opened.
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

class SettingsScreenTest : public ::testing::Test {
protected:
    // The version reaches the screen through the chooser's hooks; an empty version is tested in
    // the About test.
    std::unique_ptr<SettingsScreen> make(QString version = QStringLiteral("2.5.1")) {
        auto screen = std::make_unique<SettingsScreen>(*app, chooser.hooks(std::move(version)));
        testsupport::prepare(*screen, QSize(900, 760));
        return screen;
    }
    void pick(SettingsScreen& screen, SettingsScreen::Tab tab) {
        // A tab's position in allTabs is its segment index in the picker.
        const auto index =
            std::find(SettingsScreen::allTabs.begin(), SettingsScreen::allTabs.end(), tab) -
            SettingsScreen::allTabs.begin();
        QTest::mouseClick(screen.picker()->segment(static_cast<int>(index)), Qt::LeftButton);
        // The new tab laid out and painted, as the user sees it.
        testsupport::prepare(screen, screen.size());
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    AppFixture fixture;
    std::unique_ptr<AppModel> app = fixture.make();
    ScriptedChooser chooser;
};

TEST_F(SettingsScreenTest, TabsAreMadeAfreshAndANewScreenOpensOnGeneral) {
    auto screen = make();
    EXPECT_EQ(screen->header()->titleView()->text(), QStringLiteral("Settings"));
    EXPECT_EQ(screen->header()->subtitleView()->text(),
              QStringLiteral("Scan thresholds, folders to skip, and how Brimvale runs."));
    ASSERT_EQ(screen->picker()->count(), 4);
    EXPECT_EQ(screen->picker()->label(1), QStringLiteral("Projects"));
    EXPECT_LE(screen->picker()->width(), 420);
    EXPECT_NE(qobject_cast<GeneralSettings*>(screen->content()), nullptr);

    pick(*screen, SettingsScreen::Tab::exclusions);
    // A QPointer becomes null when its widget is deleted, which is how this test shows that
    // leaving a tab deletes its content.
    QPointer<QWidget> first = screen->content();
    auto* exclusions = qobject_cast<ExclusionSettings*>(first.data());
    ASSERT_NE(exclusions, nullptr);
    EXPECT_LE(exclusions->width(), 640);
    // A list stored meanwhile shows when the tab is chosen again.
    fixture.prefs->set(QStringLiteral("exclusions"), QStringList{QStringLiteral("/srv/x")});
    pick(*screen, SettingsScreen::Tab::about);
    EXPECT_TRUE(first.isNull());
    pick(*screen, SettingsScreen::Tab::exclusions);
    EXPECT_EQ(qobject_cast<ExclusionSettings*>(screen->content())->paths(),
              QStringList{QStringLiteral("/srv/x")});

    // A second screen starts on General, segment 0, whichever tab the first screen last showed.
    auto again = make();
    EXPECT_EQ(again->tab(), SettingsScreen::Tab::general);
    EXPECT_EQ(again->picker()->current(), 0);
}

TEST_F(SettingsScreenTest, AboutShowsVersionWhereReportsStayAndOpensLinks) {
    auto screen = make();
    pick(*screen, SettingsScreen::Tab::about);
    auto* about = qobject_cast<AboutSettings*>(screen->content());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->versionText()->text(), QStringLiteral("Version 2.5.1"));
    EXPECT_TRUE(about->note()->text().contains(QStringLiteral("stay on this computer")));
    ASSERT_EQ(about->links().size(), 4);
    EXPECT_EQ(about->links()[3]->text(), QStringLiteral("example.test"));

    // The handler must exist before the clicks so that each label's https link is routed to it.
    OpenedLinks links;
    for (QLabel* label : about->links()) {
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }
    // The links open in label order: privacy, support, contact, then the site itself.
    EXPECT_EQ(links.opened.join(QLatin1Char(' ')).toStdString(),
              "https://example.test/privacy https://example.test/support "
              "https://example.test/contact https://example.test/");

    // With an empty version the text keeps its trailing space after "Version".
    auto bare = make(QString());
    pick(*bare, SettingsScreen::Tab::about);
    EXPECT_EQ(qobject_cast<AboutSettings*>(bare->content())->versionText()->text(),
              QStringLiteral("Version "));
}

TEST_F(SettingsScreenTest, EverySettingEditedOnScreenReachesTheNextScansOptions) {
    auto screen = make();
    auto* general = qobject_cast<GeneralSettings*>(screen->content());
    ASSERT_NE(general, nullptr);
    click(general->stepper(QStringLiteral("installerAgeDays"))->upButton());     // 15
    click(general->stepper(QStringLiteral("nodeModulesAgeDays"))->downButton()); // 83
    click(general->toggle(QStringLiteral("includeSystemJunk")));                 // off
    click(general->stepper(QStringLiteral("largeFileMB"))->upButton());          // 110
    click(general->stepper(QStringLiteral("oldFileDays"))->upButton());          // 395
    click(general->stepper(QStringLiteral("unusedAppDays"))->downButton());      // 150
    general->strictnessSlider()->setFocus();
    QTest::keyClick(general->strictnessSlider(), Qt::Key_End); // 0.7

    const QString home = QString::fromStdString(ferrow::platform::Environment::current()->home);
    // The first answer goes to Add on Projects and the second to Add on Exclusions, in the order
    // the buttons are clicked below.
    chooser.answered = 0;
    chooser.answers = {QStringList{home + QStringLiteral("/work")},
                       QStringList{home + QStringLiteral("/Videos")}};
    pick(*screen, SettingsScreen::Tab::projects);
    click(qobject_cast<PathListSettings*>(screen->content())->addButton());
    pick(*screen, SettingsScreen::Tab::exclusions);
    click(qobject_cast<PathListSettings*>(screen->content())->addButton());

    // What a scan started now reads: the settings file as a new start of the program sees it.
    const auto prefs = fixture.settings.prefs();
    const auto junk = prefs->junkOptions();
    EXPECT_EQ(junk.installerAgeDays, 15);
    EXPECT_EQ(junk.nodeModulesAgeDays, 83);
    EXPECT_FALSE(junk.includeSystem);
    EXPECT_EQ(junk.projectRoots, std::vector<std::string>{(home + "/work").toStdString()});
    EXPECT_EQ(junk.exclusions, std::vector<std::string>{(home + "/Videos").toStdString()});
    const auto clutter = prefs->clutterOptions();
    // This checks 110 × 1,000,000 bytes, that is, decimal megabytes.
    EXPECT_EQ(clutter.minimumLargeSize, 110'000'000); // "110 MB" as sizes are shown
    EXPECT_EQ(clutter.oldAfterDays, 395);
    // Clutter and junk scans read one shared exclusion list.
    EXPECT_EQ(clutter.exclusions, junk.exclusions);
    // The number of days for unused apps and the strictness are read straight from prefs rather
    // than from an options struct.
    EXPECT_EQ(prefs->integer(QStringLiteral("unusedAppDays")), 150);
    EXPECT_DOUBLE_EQ(prefs->real(QStringLiteral("similarStrictness")), 0.7);
}

} // namespace
} // namespace brimvale

#include "SettingsScreenTests.moc"
