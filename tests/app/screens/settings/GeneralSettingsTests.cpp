// The General tab: what it shows with nothing stored, the steppers' steps and bounds, the
// switches' writes and what they act on at once, and the login item without a feedback loop.
#include "screens/settings/AppearanceSetting.h"
#include "screens/settings/GeneralSettings.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/settings/StepperRow.h"

#include "app/support/AppFixture.h"
#include "app/widget-support/WidgetProbe.h"
#include "design/text/TextView.h"
#include "models/system/CrashRecorder.h"
#include "models/system/LoginItem.h"
#include "models/system/Telemetry.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::AppFixture;

// Each test gets a fresh fixture, an AppModel made from it and a new General tab; because members
// are built in declaration order, `app` is made only after `fixture` exists, and `view` is built
// in SetUp once `app` is ready.
class GeneralSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<GeneralSettings>(*app);
        testsupport::prepare(*view, QSize(640, 900));
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks one arrow of the stepper named by `key`: the string "up" clicks the up button, and
    // any other direction clicks the down button.
    void press(const char* key, const char* direction) {
        StepperRow* row = view->stepper(QString::fromLatin1(key));
        click(QString::fromLatin1(direction) == QLatin1String("up") ? row->upButton()
                                                                    : row->downButton());
    }

    // Members are destroyed in reverse order, so the view goes first, then the model, and the
    // fixture and its settings go last.
    AppFixture fixture;
    std::unique_ptr<AppModel> app = fixture.make();
    std::unique_ptr<GeneralSettings> view;
};

// Opening the tab must show the defaults without writing any of them; the final check opens the
// settings file and expects it to hold no keys at all.
TEST_F(GeneralSettingsTest, ShowsTheDefaultsAndWritesNothingWhenOpened) {
    // The number in each label is that stepper's default: 14, 90, 100, 365 and 180.
    const std::pair<const char*, const char*> labels[] = {
        {"installerAgeDays", "Old installers after 14 days"},
        {"nodeModulesAgeDays", "Projects untouched for 90 days"},
        {"largeFileMB", "Large files over 100 MB"},
        {"oldFileDays", "Old files not opened for 365 days"},
        {"unusedAppDays", "Unused apps not opened for 180 days"},
    };
    for (const auto& [key, text] : labels) {
        EXPECT_EQ(view->stepper(QString::fromLatin1(key))->text(), QString::fromUtf8(text));
    }
    // Four switches default to on; openAtLogin is checked separately because it defaults to off.
    for (const char* key :
         {"includeSystemJunk", "showMenuBar", "keepRunning", "shareDiagnostics"}) {
        EXPECT_TRUE(view->toggle(QString::fromLatin1(key))->isChecked()) << key;
    }
    EXPECT_TRUE(view->toggle(QStringLiteral("keepRunning"))->isEnabled());
    EXPECT_FALSE(view->toggle(QStringLiteral("openAtLogin"))->isChecked());
    EXPECT_EQ(view->strictnessSlider()->value(), 200); // 0.45
    EXPECT_TRUE(fixture.settings.open()->allKeys().isEmpty());
}

// The appearance choice: System with nothing (or nonsense) stored, a pick is written as a word
// and the appearance follows it at once.
TEST_F(GeneralSettingsTest, AppearanceChoiceIsStoredAndFollowed) {
    // The choice offers exactly three entries, and it starts on System because nothing is stored
    // yet.
    QComboBox* choice = view->appearanceChoice();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->currentText(), QStringLiteral("System"));
    EXPECT_EQ(appearancesetting::read(app->prefs()), Appearance::Preference::system);

    // Clearing any override and calling follow makes the appearance track the stored preference,
    // so isDark can be checked after each pick.
    Appearance::setOverride(std::nullopt);
    appearancesetting::follow(app->prefs());
    const struct {
        const char* label;
        const char* stored;
        bool dark;
    } picks[] = {{"Dark", "dark", true}, {"Light", "light", false}, {"System", "system", false}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.label);
        const int index = choice->findText(QString::fromLatin1(pick.label));
        ASSERT_GE(index, 0);
        choice->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, since Qt emits that signal only for user
        // picks, so it is emitted by hand to run the tab's write.
        emit choice->activated(index);
        EXPECT_EQ(fixture.settings.open()->value("appearance").toString().toStdString(),
                  pick.stored);
        EXPECT_EQ(Appearance::isDark(), pick.dark);
    }

    // Set elsewhere (another window of the settings), the choice shows it; unreadable text reads
    // as System.
    app->prefs().set(QStringLiteral("appearance"), QStringLiteral("dark"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("Dark"));
    EXPECT_TRUE(Appearance::isDark());
    // A word the reader does not know is read as System: the choice falls back to System and the
    // appearance turns light.
    app->prefs().set(QStringLiteral("appearance"), QStringLiteral("purple"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("System"));
    EXPECT_FALSE(Appearance::isDark());

    // Puts the global appearance back to the System preference with a light override, so later
    // tests do not inherit dark.
    Appearance::setPreference(Appearance::Preference::system);
    Appearance::setOverride(Appearance::Scheme::light);
}

TEST_F(GeneralSettingsTest, StepsFromAnyValueAndStopsAtTheBounds) {
    struct Case {
        const char* key;
        const char* direction;
        // When stored is 0, the key is removed so the press starts from the tab's default.
        int stored; // 0: nothing stored
        int expected;
    };
    // These cases imply the steps: 90 goes to 97 or 83 (step 7), 365 goes to 395 or 335 (step 30),
    // and unusedAppDays moves in steps of 30. Presses clamp at the bounds: 9995 up gives 10000, 1
    // down stays 1, 365 up stays 365, and 45 down gives 30 rather than 15. A stored 5000 simply
    // steps down to 4970.
    const Case cases[] = {
        {"nodeModulesAgeDays", "up", 0, 97}, {"nodeModulesAgeDays", "down", 0, 83},
        {"oldFileDays", "up", 0, 395},       {"oldFileDays", "down", 0, 335},
        {"largeFileMB", "up", 10000, 10000}, {"largeFileMB", "up", 9995, 10000},
        {"installerAgeDays", "down", 1, 1},  {"installerAgeDays", "up", 365, 365},
        {"unusedAppDays", "down", 45, 30},   {"unusedAppDays", "down", 5000, 4970},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.direction + " from " + std::to_string(c.stored));
        const QString key = QString::fromLatin1(c.key);
        // The stored value is written before the press, so the stepper must start from whatever is
        // stored, not from a value it held earlier.
        if (c.stored != 0) {
            fixture.prefs->set(key, c.stored);
        } else {
            // Both the remove and the sync happen before the press, so the stepper sees the key as
            // absent and starts from its default.
            fixture.prefs->settings().remove(key);
            fixture.prefs->settings().sync();
        }
        press(c.key, c.direction);
        // One press must agree in three places: the stored integer, the stepper's value and the
        // number in its label.
        EXPECT_EQ(fixture.prefs->integer(key), c.expected);
        EXPECT_EQ(view->stepper(key)->value(), c.expected);
        EXPECT_TRUE(view->stepper(key)->text().contains(QString::number(c.expected)));
    }
    // At a bound the button that would pass it is off.
    EXPECT_FALSE(view->stepper(QStringLiteral("largeFileMB"))->upButton()->isEnabled());
    // After the cases, unusedAppDays holds 4970 and largeFileMB holds 10000, and in both cases the
    // up button is off.
    EXPECT_FALSE(view->stepper(QStringLiteral("unusedAppDays"))->upButton()->isEnabled());
}

// keepRunning is turned off first so that its stored false is the user's own choice. Hiding the
// menu bar then disables the switch and shows it unchecked, the stored value stays false, and
// showing the menu bar again enables the switch.
TEST_F(GeneralSettingsTest, MenuBarSwitchDisablesKeepRunningAndKeepsItsValue) {
    click(view->toggle(QStringLiteral("keepRunning")));
    EXPECT_FALSE(fixture.prefs->boolean(QStringLiteral("keepRunning")));
    click(view->toggle(QStringLiteral("showMenuBar")));
    EXPECT_FALSE(fixture.prefs->boolean(QStringLiteral("showMenuBar")));
    EXPECT_FALSE(view->toggle(QStringLiteral("keepRunning"))->isEnabled());
    EXPECT_FALSE(view->toggle(QStringLiteral("keepRunning"))->isChecked());
    EXPECT_FALSE(fixture.prefs->boolean(QStringLiteral("keepRunning")));
    click(view->toggle(QStringLiteral("showMenuBar")));
    EXPECT_TRUE(view->toggle(QStringLiteral("keepRunning"))->isEnabled());
}

TEST_F(GeneralSettingsTest, SharingSwitchActsAtOnce) {
    // Collection is turned on first, so one click visibly turns off both usage analytics and the
    // crash recorder, and a second click turns both back on.
    telemetry::setCollection(true);
    click(view->toggle(QStringLiteral("shareDiagnostics")));
    EXPECT_FALSE(fixture.prefs->boolean(QStringLiteral("shareDiagnostics")));
    EXPECT_FALSE(UsageAnalytics::shared().isCollectionEnabled());
    EXPECT_FALSE(crashRecorder::isEnabled());
    click(view->toggle(QStringLiteral("shareDiagnostics")));
    EXPECT_TRUE(UsageAnalytics::shared().isCollectionEnabled());
    EXPECT_TRUE(crashRecorder::isEnabled());
}

// The slider maps strictness linearly, value = (strictness − 0.25) × 1000. Home (value 0) gives
// 0.25, End gives 0.7 (value 450), a stored 0.5 moves the slider to 250, and the default 0.45 sits
// at 200.
TEST_F(GeneralSettingsTest, SliderWritesItsValueAndFollowsTheSetting) {
    view->strictnessSlider()->setFocus();
    QTest::keyClick(view->strictnessSlider(), Qt::Key_Home);
    EXPECT_DOUBLE_EQ(fixture.prefs->real(QStringLiteral("similarStrictness")), 0.25);
    QTest::keyClick(view->strictnessSlider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(fixture.prefs->real(QStringLiteral("similarStrictness")), 0.7);
    fixture.prefs->set(QStringLiteral("similarStrictness"), 0.5);
    EXPECT_EQ(view->strictnessSlider()->value(), 250);
}

TEST_F(GeneralSettingsTest, OpenAtLoginShowsTheRealStateWithoutAnsweringItself) {
    // This is the path of the autostart file the switch creates and removes.
    const QString entry = AutostartEntry::forThisApplication().filePath();
    QCheckBox* login = view->toggle(QStringLiteral("openAtLogin"));
    click(login);
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(QFileInfo::exists(entry));
    click(login);
    EXPECT_FALSE(login->isChecked());
    EXPECT_FALSE(QFileInfo::exists(entry));

    // The desktop refuses: a file stands where the autostart folder belongs.
    const QString folder = QFileInfo(entry).path();
    // Putting a plain file where the autostart folder should be makes creating the entry fail.
    QDir(folder).removeRecursively();
    ferrow::testsupport::writeFile(folder.toStdString(), "in the way");
    // The spy counts toastChanged signals; the failed click must raise exactly one toast, and that
    // toast must be an error.
    QSignalSpy toasts(app.get(), &AppModel::toastChanged);
    click(login);
    // After the failure the switch shows the real state, which is off, instead of the state that
    // was clicked.
    EXPECT_FALSE(login->isChecked());
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_TRUE(app->toast()->isError);
    EXPECT_TRUE(
        app->toast()->message.startsWith(QStringLiteral("Couldn't change Open at Login: ")));
    // Removing the blocking file lets setEnabled below create the folder again.
    QFile::remove(folder);

    // A tab made anew reads the state again.
    ASSERT_TRUE(AutostartEntry::forThisApplication().setEnabled(true).ok());
    GeneralSettings again(*app);
    EXPECT_TRUE(again.toggle(QStringLiteral("openAtLogin"))->isChecked());
    ASSERT_TRUE(AutostartEntry::forThisApplication().setEnabled(false).ok());
}

TEST_F(GeneralSettingsTest, FormFillsTheContentWidthAndScrollsOnlyWhenShort) {
    SettingsScreen screen(*app);
    testsupport::prepare(screen, QSize(900, 1040));
    auto* scroll = screen.content()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // In a 900-wide screen the content is held to 640 wide, and at 1040 tall it fits without a
    // vertical scroll bar.
    EXPECT_EQ(screen.content()->width(), 640);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    // The steppers stand at the trailing edge of their card, whatever the label's length.
    auto* general = qobject_cast<GeneralSettings*>(screen.content());
    const auto right = [&](const char* key) {
        QToolButton* up = general->stepper(QString::fromLatin1(key))->upButton();
        // This maps the up button's top-right corner into the tab's coordinates, so the x value is
        // that stepper's trailing edge.
        return up->mapTo(general, up->rect().topRight()).x();
    };
    EXPECT_EQ(right("installerAgeDays"), right("unusedAppDays"));
    // The trailing edge must lie within 40 pixels of the 640 width.
    EXPECT_GT(right("installerAgeDays"), 640 - 40);

    // At 600 tall the same form no longer fits, so the scroll bar appears.
    testsupport::prepare(screen, QSize(900, 600));
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

// Without the administrator prompt (pkexec) nothing could remove system caches and logs: their
// switch cannot be turned and says why, and the stored choice is left as it was.
TEST(GeneralSettingsWithoutPrompt, SystemJunkCannotBeSwitchedAndSaysWhy) {
    const ferrow::testsupport::TempDir dir;
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    // This removes any admin backend and points pkexec at a path inside a fresh temporary folder
    // that nothing creates.
    environment.adminBackend.reset();
    environment.commands["pkexec"] = dir / "no-pkexec";
    // The edited environment is active for this scope, and the fixture, model and view are made
    // after it so they all see it.
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));
    AppFixture fixture;
    const auto app = fixture.make();
    GeneralSettings view(*app);
    testsupport::prepare(view, QSize(640, 900));

    const QString reason =
        QStringLiteral("Needs the administrator prompt (pkexec), which is not installed.");
    QCheckBox* systemJunk = view.toggle(QStringLiteral("includeSystemJunk"));
    EXPECT_FALSE(systemJunk->isEnabled());
    EXPECT_EQ(systemJunk->toolTip(), reason);
    // The reason must also appear as visible text in the tab, not only as the switch's tool tip.
    bool noted = false;
    for (const TextView* text : view.findChildren<TextView*>()) {
        noted = noted || (text->text() == reason && text->isVisibleTo(&view));
    }
    EXPECT_TRUE(noted);
    QTest::mouseClick(systemJunk, Qt::LeftButton);
    // A click on the disabled switch is ignored, so the stored default of true is left as it was.
    EXPECT_TRUE(fixture.prefs->boolean(QStringLiteral("includeSystemJunk")));
    // The other switches are untouched.
    EXPECT_TRUE(view.toggle(QStringLiteral("showMenuBar"))->isEnabled());
}

} // namespace
} // namespace brimvale
