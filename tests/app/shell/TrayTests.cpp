// The tray icon follows the desktop's tray as it comes and goes after the start (a panel started
// later at login, or one that ended), so that a closed window always leaves a way back: the icon,
// or the window itself, or no process at all.
#include "app/support/AppFixture.h"
#include "app/support/Waiting.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "shell/AppShell.h"
#include "shell/tray/TrayHost.h"
#include "shell/window/MainWindow.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// The application set to live on in the tray, over a tray the test puts up and takes down.
class ChangingTray : public ::testing::Test {
protected:
    void SetUp() override {
        app_.prefs->set(QStringLiteral("onboarded"), true);
        app_.prefs->set(QStringLiteral("keepRunning"), true);
        app_.prefs->set(QStringLiteral("showMenuBar"), true);
        model_ = app_.make();
    }
    void TearDown() override {
        delegate_.reset();
        QApplication::processEvents();
    }

    AppShell& start(bool trayAtStart) {
        trayPresent_ = trayAtStart;
        delegate_ = std::make_unique<AppShell>(
            *model_, AppShell::Options{[this] { return trayIsThere(); }, true, 10ms});
        delegate_->start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate_->mainWindow()));
        return *delegate_;
    }

    // Closes the main window and waits until it is gone.
    static void closeWindow(AppShell& delegate) {
        QPointer<MainWindow> window = delegate.mainWindow();
        ASSERT_NE(window, nullptr);
        window->close();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    }

    // Answers the shell's check for a tray, counting the checks.
    bool trayIsThere() {
        ++trayChecks_;
        return trayPresent_;
    }

    bool trayPresent_ = false;
    int trayChecks_ = 0;

private:
    AppFixture app_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<AppShell> delegate_;
};

TEST_F(ChangingTray, ATrayThatAppearsLaterGetsTheIconAndKeepsTheApplicationThere) {
    AppShell& delegate = start(false);
    EXPECT_EQ(delegate.tray(), nullptr);

    trayPresent_ = true;
    ASSERT_TRUE(waitUntil([&] { return delegate.tray() != nullptr; }, 5s));
    QSignalSpy quit(&delegate, &AppShell::terminateRequested);
    closeWindow(delegate);
    EXPECT_EQ(quit.count(), 0);
    ASSERT_NE(delegate.tray(), nullptr);
    EXPECT_TRUE(delegate.tray()->icon()->isVisible());
}

TEST_F(ChangingTray, WhileNoTrayIsThereClosingTheWindowQuits) {
    AppShell& delegate = start(false);
    // Two more checks pass without a tray.
    const int checked = trayChecks_;
    ASSERT_TRUE(waitUntil([&] { return trayChecks_ >= checked + 2; }));
    QSignalSpy quit(&delegate, &AppShell::terminateRequested);
    closeWindow(delegate);
    EXPECT_TRUE(waitUntil([&] { return quit.count() == 1; }));
    EXPECT_EQ(delegate.tray(), nullptr);
}

// A tray that ends while only the icon is left brings the window back; closing that window then
// quits, as there is nothing to live on in.
TEST_F(ChangingTray, ATrayThatGoesBringsTheWindowBackAndClosingItThenQuits) {
    AppShell& delegate = start(true);
    ASSERT_NE(delegate.tray(), nullptr);
    QSignalSpy quit(&delegate, &AppShell::terminateRequested);
    closeWindow(delegate);
    EXPECT_EQ(quit.count(), 0);

    trayPresent_ = false;
    ASSERT_TRUE(waitUntil([&] { return delegate.tray() == nullptr; }, 5s));
    ASSERT_NE(delegate.mainWindow(), nullptr);
    EXPECT_TRUE(delegate.mainWindow()->isVisible());
    closeWindow(delegate);
    EXPECT_TRUE(waitUntil([&] { return quit.count() == 1; }));
}

} // namespace
} // namespace brimvale
