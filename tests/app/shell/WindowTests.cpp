// The main window, its sidebar, menus, sheets and the delegate's window and tray decisions.
#include "ShellTestSupport.h"

#include "app/support/Waiting.h"
#include "core/ByteFormat.h"
#include "design/style/ModuleTheme.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "host/running/OwnApplication.h"
#include "host/running/RunningAppStat.h"
#include "host/running/RunningApplications.h"
#include "platform/Environment.h"
#include "platform/desktop/DesktopServices.h"
#include "shell/platform/AppIdentity.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/WindowPresence.h"
#include "shell/sheets/HistorySheet.h"
#include "shell/sheets/OnboardingSheet.h"
#include "shell/sidebar/Sidebar.h"
#include "shell/window/DetailColumn.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MenuCommands.h"
#include "shell/window/RootView.h"
#include "support/TempDir.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimvale {
namespace {

using namespace testsupport;

// Collects the text of every TextView below the widget, so a test can check what a screen shows
// whatever its layout.
QStringList textsIn(QWidget* widget) {
    QStringList texts;
    for (auto* view : widget->findChildren<TextView*>()) {
        texts << view->text();
    }
    return texts;
}

// The default fixture is already onboarded and has no tray, so the window opens straight on the
// modules.
TEST(MainWindow, EverySidebarRowShowsItsModuleInItsTheme) {
    ShellFixture shell;
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), "Brimvale");
    EXPECT_EQ(window->minimumSize(), QSize(980, 640));
    RootView* root = window->root();
    for (const Module module : modules::allCases) {
        SidebarRow* row = root->sidebar()->row(module);
        // Clicking a row must update both the model's selection and the detail column, and apply
        // that module's theme to the screen.
        QTest::mouseClick(row, Qt::LeftButton);
        EXPECT_EQ(shell.model->selection(), module);
        EXPECT_EQ(root->detail()->shownModule(), module);
        EXPECT_EQ(ThemeScope::of(root->detail()->screen()), theme(module));
        // Every module's screen names its module (the ones not built yet show only the name).
        EXPECT_TRUE(textsIn(root->detail()->screen()).contains(title(module)))
            << title(module).toStdString();
        // Exactly one row is checked at a time, the one just clicked.
        for (const Module other : modules::allCases) {
            EXPECT_EQ(root->sidebar()->row(other)->isChecked(), other == module);
        }
    }
    // Choosing a module again makes its screen afresh; clicking the selected row keeps it.
    QPointer<QWidget> settingsScreen = root->detail()->screen();
    QTest::mouseClick(root->sidebar()->row(Module::settings), Qt::LeftButton);
    // The QPointer still holds the same object, so a click on the selected row built nothing new.
    EXPECT_EQ(root->detail()->screen(), settingsScreen.data());
    EXPECT_TRUE(root->sidebar()->row(Module::settings)->isChecked());
    // Moving to another module and back destroys the old Settings screen, which nulls the
    // QPointer.
    shell.model->setSelection(Module::cleanup);
    shell.model->setSelection(Module::settings);
    EXPECT_TRUE(settingsScreen.isNull());
    // No selection: the Smart Scan screen and theme, no row highlighted.
    shell.model->setSelection(std::nullopt);
    EXPECT_EQ(root->detail()->shownModule(), Module::smartScan);
    EXPECT_EQ(ThemeScope::of(root->detail()->screen()), theme(Module::smartScan));
    for (const Module module : modules::allCases) {
        EXPECT_FALSE(root->sidebar()->row(module)->isChecked());
    }
}

TEST(MainWindow, ModuleShortcutsAndCommandsChangeTheState) {
    ShellFixture shell;
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    int position = 1;
    for (const Module module : modules::tools) {
        // Resetting to Settings first makes each shortcut's change visible even when a tool was
        // already selected.
        shell.model->setSelection(Module::settings);
        // Ctrl plus the digit of the tool's place in modules::tools; for example, the third tool
        // is reached with Ctrl+3.
        QTest::keyClick(window, static_cast<Qt::Key>(Qt::Key_0 + position), Qt::ControlModifier);
        EXPECT_EQ(shell.model->selection(), module) << position;
        ++position;
    }
    // Ctrl+Y only raises the model's flag. The sheet follows later, hence the wait before pressing
    // Done.
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(shell.model->showHistory());
    ASSERT_TRUE(waitUntil([&] { return window->root()->historySheet() != nullptr; }));
    window->root()->historySheet()->doneButton()->click();
    EXPECT_FALSE(shell.model->showHistory());

    // Help links open the site's pages through the desktop hooks.
    QList<QUrl> opened;
    // The hook stands in for the desktop's link opener until the end of the test. It records each
    // address and reports success.
    ScopedDesktopHooks hooks({[&](const QUrl& url) {
        opened << url;
        return true;
    }});
    MenuCommands& commands = shell.delegate->commands();
    for (QAction* action :
         {commands.support(), commands.contact(), commands.privacy(), commands.site()}) {
        action->trigger();
    }
    // The four actions each open one address, in trigger order. The site link shares the support
    // link's host.
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].path(), "/support");
    EXPECT_EQ(opened[1].path(), "/contact");
    EXPECT_EQ(opened[2].path(), "/privacy");
    EXPECT_EQ(opened[3].host(), opened[0].host());
}

// Help links where nothing opens links: unavailable with the reason when the desktop has no
// opener; a link that no browser takes leaves an error toast giving the address.
TEST(MainWindow, HelpLinksSayWhenNothingOpensThem) {
    // The scratch folder supplies paths for an opener and for message buses that this test never
    // creates there.
    ferrow::testsupport::TempDir scratch;
    struct Case {
        bool openerInstalled;
        bool opens;
    };
    // A missing opener is only tested with a failing open, since nothing is triggered in that
    // case.
    for (const Case each : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(each.openerInstalled);
        ShellFixture shell;
        shell.delegate->start();
        // A copy of the current environment, changed and then installed for this iteration only by
        // the ScopedEnvironment.
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        environment.commands["xdg-open"] =
            each.openerInstalled ? std::string("/bin/true") : scratch / "bin/xdg-open";
        environment.sessionBusAddress = "unix:path=" + (scratch / "no-session-bus");
        environment.systemBusAddress = "unix:path=" + (scratch / "no-system-bus");
        const ferrow::platform::ScopedEnvironment scope(environment);
        ScopedDesktopHooks hooks({[&](const QUrl&) { return each.opens; }});
        MenuCommands& commands = shell.delegate->commands();

        // Availability is re-read against the scoped environment. Without an opener, the actions
        // are disabled and their tooltip carries the opener reason.
        commands.showLinksAvailability();
        EXPECT_EQ(commands.support()->isEnabled(), each.openerInstalled);
        EXPECT_EQ(commands.site()->toolTip() ==
                      QString::fromUtf8(ferrow::platform::serviceReason::opener),
                  !each.openerInstalled);
        if (!each.openerInstalled) {
            continue;
        }
        // Whether the link opens is decided by the hook; only a failure leaves an error toast.
        commands.privacy()->trigger();
        if (each.opens) {
            EXPECT_FALSE(shell.model->toast().has_value());
            continue;
        }
        ASSERT_TRUE(shell.model->toast().has_value());
        EXPECT_TRUE(shell.model->toast()->isError);
        EXPECT_TRUE(shell.model->toast()->message.contains(QStringLiteral("/privacy")))
            << shell.model->toast()->message.toStdString();
    }
}

TEST(MainWindow, SheetsFollowTheirFlagsAndWaitForTheWindow) {
    ShellFixture shell;
    // Asked for while no window is open: shown when the window comes.
    shell.model->setShowHistory(true);
    shell.delegate->start();
    RootView* root = shell.delegate->mainWindow()->root();
    ASSERT_TRUE(waitUntil([&] { return root->historySheet() != nullptr; }));
    // No cleanup has run, so the history has nothing to list.
    EXPECT_TRUE(root->historySheet()->showsEmptyResult());
    EXPECT_TRUE(root->historySheet()->isVisible());
    QPointer<HistorySheet> sheet = root->historySheet();
    sheet->doneButton()->click();
    EXPECT_FALSE(shell.model->showHistory());
    // The sheet is deleted later, not during the click, so the test waits for its pointer to
    // clear.
    ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
    // The toolbar's History button raises the same flag.
    QTest::mouseClick(root->detail()->historyButton(), Qt::LeftButton);
    EXPECT_TRUE(shell.model->showHistory());
    ASSERT_TRUE(waitUntil([&] { return root->historySheet() != nullptr; }));
    // Clearing the flag closes it.
    shell.model->setShowHistory(false);
    EXPECT_TRUE(waitUntil([&] { return root->historySheet() == nullptr; }));
}

// Three folders that cannot be read, as the probe reports them.
std::vector<ferrow::UnreadableFolder> threeClosedFolders() {
    // The home comes from the environment, so the sheet and footer can show these folders with a
    // leading ~.
    const std::string home = ferrow::platform::Environment::current()->home;
    return {{home + "/Private", "owned by root"},
            {"/var/log/journal", "owned by root"},
            {home + "/.cache/build", "permissions 000"}};
}

TEST(MainWindow, OnboardingShowsUntilFinished) {
    // Not onboarded, no tray, and a probe that reports the three folders.
    ShellFixture shell(false, false, threeClosedFolders());
    EXPECT_TRUE(shell.model->showOnboarding());
    shell.delegate->start();
    RootView* root = shell.delegate->mainWindow()->root();
    ASSERT_TRUE(waitUntil([&] { return root->onboardingSheet() != nullptr; }));
    OnboardingSheet* sheet = root->onboardingSheet();
    // The sheet names what it cannot read and asks for no permission anywhere.
    ASSERT_TRUE(waitUntil([&] { return shell.model->unreadableFolders().has_value(); }));
    // Three folders are counted, but only the first two are named before the ellipsis.
    EXPECT_EQ(sheet->statusView()->text(),
              "3 folders Brimvale can't read: ~/Private, /var/log/journal, \u2026");
    EXPECT_EQ(sheet->primaryButton()->text(), "Start");
    sheet->primaryButton()->click();
    EXPECT_FALSE(shell.model->showOnboarding());
    // Finishing writes the preference, which is what the next launch reads.
    EXPECT_TRUE(shell.app.prefs->boolean(QStringLiteral("onboarded")));
    EXPECT_TRUE(waitUntil([&] { return root->onboardingSheet() == nullptr; }));
    // The next launch over the same settings greets no more.
    EXPECT_FALSE(shell.app.make()->showOnboarding());
}

TEST(MainWindow, FooterShowsTheStartupDisk) {
    ShellFixture shell;
    shell.delegate->start();
    SidebarFooter* footer = shell.delegate->mainWindow()->root()->sidebar()->footer();
    EXPECT_EQ(footer->freeText()->text(),
              QString::fromStdString(ferrow::bytesString(shell.model->disk().available)) + " free");
    ASSERT_TRUE(waitUntil([&] { return shell.model->unreadableFolders().has_value(); }));
    // With the probe reporting nothing, the button has nothing to list and stays disabled.
    EXPECT_FALSE(footer->accessButton()->isEnabled());
    EXPECT_EQ(footer->accessButton()->text(), "All folders readable");
    // No scan yet: no badge anywhere.
    for (const Module module : modules::allCases) {
        // Badges come from scan results, and no scan has run.
        EXPECT_TRUE(
            shell.delegate->mainWindow()->root()->sidebar()->row(module)->badgeText().isEmpty());
    }
}

// Folders that cannot be read are counted in the footer; pressing the count lists each with its
// reason.
TEST(MainWindow, FooterListsTheFoldersThatCannotBeRead) {
    ShellFixture shell(true, false, threeClosedFolders());
    shell.delegate->start();
    SidebarFooter* footer = shell.delegate->mainWindow()->root()->sidebar()->footer();
    ASSERT_TRUE(waitUntil([&] { return shell.model->unreadableFolders().has_value(); }));
    // The button's label counts the folders; its box only exists after the click.
    EXPECT_EQ(footer->accessButton()->text(), "3 folders Brimvale can't read");
    ASSERT_TRUE(footer->accessButton()->isEnabled());
    footer->accessButton()->click();
    ASSERT_NE(footer->unreadableBox(), nullptr);
    const QString listed = footer->unreadableBox()->informativeText();
    // Each line is a folder, with home written as ~, then its reason.
    for (const char* line : {"~/Private: owned by root", "/var/log/journal: owned by root",
                             "~/.cache/build: permissions 000"}) {
        EXPECT_TRUE(listed.contains(QString::fromUtf8(line))) << line;
    }
    footer->unreadableBox()->close();
}

// Whether closing the window quits, for each combination of the settings and a tray.
TEST(AppShell, ClosingTheWindowQuitsUnlessTheTrayKeepsIt) {
    struct Case {
        bool keepRunning, showMenuBar, tray, quits;
    };
    // Staying in the tray needs keepRunning, showMenuBar and a tray all at once; dropping any one
    // of them makes a close quit.
    for (const Case& c : {Case{true, true, true, false}, Case{true, true, false, true},
                          Case{true, false, true, true}, Case{false, true, true, true}}) {
        ShellFixture shell(true, c.tray);
        // The preferences are set after the fixture is built but before start(), which is when the
        // shell reads them.
        shell.app.prefs->set(QStringLiteral("keepRunning"), c.keepRunning);
        shell.app.prefs->set(QStringLiteral("showMenuBar"), c.showMenuBar);
        // The spy is attached before start so no termination request is missed.
        QSignalSpy quit(shell.delegate.get(), &AppShell::terminateRequested);
        shell.delegate->start();
        QPointer<MainWindow> window = shell.delegate->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(WindowPresence::instance().presence(), WindowPresence::Presence::windowed);
        window->close();
        // The quit request is checked right after close(), without waiting.
        EXPECT_EQ(quit.count(), c.quits ? 1 : 0) << c.keepRunning << c.showMenuBar << c.tray;
        EXPECT_EQ(WindowPresence::instance().presence(), c.quits
                                                             ? WindowPresence::Presence::windowed
                                                             : WindowPresence::Presence::trayOnly);
        // The window object is deleted later, whichever way the close went.
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        if (!c.quits) {
            // Commands act on the state while no window is open.
            shell.delegate->commands().module(Module::photos)->trigger();
            EXPECT_EQ(shell.model->selection(), Module::photos);
            EXPECT_EQ(shell.delegate->mainWindow(), nullptr);
            // "Settings…" brings the window back on Settings, a regular application again.
            shell.delegate->commands().settings()->trigger();
            ASSERT_NE(shell.delegate->mainWindow(), nullptr);
            EXPECT_TRUE(shell.delegate->mainWindow()->isVisible());
            EXPECT_EQ(shell.model->selection(), Module::settings);
            EXPECT_EQ(WindowPresence::instance().presence(), WindowPresence::Presence::windowed);
        }
    }
}

TEST(AppShell, EmptyTrashIsDisabledWhileItRuns) {
    ShellFixture shell;
    shell.delegate->start();
    // One file is put in the trash so Empty Trash has work to do and starts enabled.
    shell.app.trashNewFile("Downloads/old.bin", 1000, "Cleanup");
    int asked = 0;
    // The first hook answers the confirmation prompt, counting how often it is asked and always
    // agreeing.
    shell.model->setHooks({[&](const QString&, const QString&) {
                               ++asked;
                               return true;
                           },
                           {}});
    QAction* empty = shell.delegate->commands().emptyTrash();
    EXPECT_TRUE(empty->isEnabled());
    empty->trigger();
    EXPECT_EQ(asked, 1);
    // The action is disabled at once while the emptying runs, and enabled again when it ends.
    EXPECT_FALSE(empty->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return empty->isEnabled(); }));
    EXPECT_TRUE(shell.app.home.trashContents().empty());
}

TEST(AppIdentity, TheRunningListingNamesThisProcessAndProtectsIt) {
    // Registering must happen before listing, so the running listing can name this process by its
    // identity.
    appIdentity::registerThisProcess();
    const auto apps = ferrow::runningApplications();
    const auto self = std::find_if(apps.begin(), apps.end(),
                                   [](const auto& app) { return app.process.pid == ::getpid(); });
    ASSERT_NE(self, apps.end());
    EXPECT_EQ(self->bundleID, std::optional<std::string>(appIdentity::id));
    // A stat carrying only this identity counts as protected against the own application's id.
    ferrow::RunningAppStat stat;
    stat.bundleID = self->bundleID;
    EXPECT_TRUE(stat.isProtected(ferrow::ownApplicationID()));
    // Clears the own application again so later tests do not inherit it.
    ferrow::setOwnApplication(std::nullopt);
}

} // namespace
} // namespace brimvale
