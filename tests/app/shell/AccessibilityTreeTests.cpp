// What a screen reader finds on every page: the accessibility tree from the main window down, over
// each module's screen, the welcome sheet and every tab of the settings, holds no unnamed control
// and no empty text.
#include "ShellTestSupport.h"

#include "app/support/JunkFixture.h"
#include "app/support/Waiting.h"
#include "design/chrome/SegmentedControl.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/SpaceLensModel.h"
#include "screens/performance/PerformanceScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "shell/sheets/OnboardingSheet.h"
#include "shell/window/DetailColumn.h"
#include "shell/window/MainWindow.h"
#include "shell/window/RootView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace brimvale {
namespace {

using namespace testsupport;

// The roles a user acts on, which must say what they act on.
bool isInteractive(QAccessible::Role role) {
    // Built once. Rows or cells outside these roles can still count as controls through the
    // checkable state tested in collectFaults.
    static const std::set<QAccessible::Role> roles{
        QAccessible::Button,  QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::Slider,  QAccessible::EditableText, QAccessible::ListItem,
        QAccessible::PageTab, QAccessible::ComboBox,     QAccessible::SpinBox,
    };
    return roles.contains(role);
}

// Labels a node by its QObject class, or "(item)" for interfaces without one, such as model rows
// and cells. The role is appended in hex so the fault path shows which role was judged.
QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    const QString kind = object != nullptr ? QString::fromLatin1(object->metaObject()->className())
                                           : QStringLiteral("(item)");
    return kind + QStringLiteral("[role 0x") + QString::number(node->role(), 16) +
           QStringLiteral("]");
}

// Every visible node without the name or text it must have, each with the path to it.
void collectFaults(QAccessibleInterface* node, const QString& path, QStringList& faults,
                   int depth = 0) {
    // Null or invalid children end that branch. The depth limit of 80 stops the recursion on an
    // unexpectedly deep or looping tree.
    if (node == nullptr || !node->isValid() || depth > 80) {
        return;
    }
    // Returning here skips the whole subtree, so children of a hidden node are never checked.
    if (node->state().invisible) {
        return; // neither shown nor read
    }
    const QString here = path + QStringLiteral(" > ") + describe(node);
    const QString name = node->text(QAccessible::Name).trimmed();
    // A row or cell that can be checked is acted on as a check box is.
    const bool interactive = isInteractive(node->role()) || node->state().checkable;
    // A control counts as named only once whitespace is trimmed, so a name of spaces is still a
    // fault.
    if (interactive && name.isEmpty()) {
        faults << QStringLiteral("control without a name: ") + here;
    }
    // Static text passes when either its Name or its Value holds something.
    if (node->role() == QAccessible::StaticText && name.isEmpty() &&
        node->text(QAccessible::Value).trimmed().isEmpty()) {
        faults << QStringLiteral("text without text: ") + here;
    }
    // The path grows by one segment per level, so each fault names its chain of ancestors from the
    // top window.
    for (int i = 0; i < node->childCount(); ++i) {
        collectFaults(node->child(i), here, faults, depth + 1);
    }
}

QStringList faultsIn(QWidget* top) {
    // Pending events are processed first, so widgets shown by the last selection or click are in
    // the tree when it is read.
    QApplication::processEvents();
    QStringList faults;
    collectFaults(QAccessible::queryAccessibleInterface(top), QString(), faults);
    return faults;
}

// One fixture serves all modules. Each selection is read before the next, and faults are reported
// under the module's raw value.
TEST(AccessibilityTree, EveryModuleScreenNamesItsControlsAndTexts) {
    ShellFixture shell;
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const Module module : modules::allCases) {
        shell.model->setSelection(module);
        const QStringList faults = faultsIn(window);
        EXPECT_TRUE(faults.isEmpty()) << rawValue(module).toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(AccessibilityTree, ScreensWithFindingsNameTheirControlsAndTexts) {
    ShellFixture shell;
    // These home files give Cleanup, Space Lens and Clutter something to list, so their result
    // screens are checked rather than their empty states.
    oldCache(shell.app.home, "com.small.app", 2'000'000);
    shell.app.home.file("Documents/report.pdf", 300'000);
    shell.app.home.file("Pictures/holiday/beach.png", 200'000);
    // Two copies of one file, for the duplicate list.
    shell.app.home.file("Documents/copy.bin", 3'000'000);
    // Same name and same size as the Documents copy, so the duplicate scan finds one set.
    shell.app.home.file("Desktop/copy.bin", 3'000'000);
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    struct Scan {
        Module module;
        std::function<QFuture<void>()> run;
    };
    // Each lambda captures the fixture by reference and returns the scan's future. Clutter
    // switches to its duplicates tab before starting that scan.
    const std::vector<Scan> scans{
        {Module::cleanup, [&] { return shell.model->cleanup().scan(); }},
        {Module::spaceLens, [&] { return shell.model->lens().scan(); }},
        {Module::applications, [&] { return shell.model->apps().scan(); }},
        {Module::clutter,
         [&] {
             shell.model->clutter().setTab(ClutterModel::Tab::duplicates);
             return shell.model->clutter().duplicates().scan();
         }},
    };
    for (const auto& scan : scans) {
        shell.model->setSelection(scan.module);
        const QFuture<void> done = scan.run();
        // The wait returns false if the scan does not finish, which fails the test for that
        // module.
        ASSERT_TRUE(waitUntil([&] { return done.isFinished(); }))
            << rawValue(scan.module).toStdString();
        // Events queued by the finished scan are drained so the result screen has been built
        // before its tree is read.
        drain();
        const QStringList faults = faultsIn(window);
        EXPECT_TRUE(faults.isEmpty()) << rawValue(scan.module).toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The running applications' tab of Performance, with the applications sampled.
TEST(AccessibilityTree, RunningApplicationsNameTheirControlsAndTexts) {
    ShellFixture shell;
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    shell.model->setSelection(Module::performance);
    QApplication::processEvents();
    auto* screen = window->root()->detail()->findChild<PerformanceScreen*>();
    ASSERT_NE(screen, nullptr);
    const auto tabs = screen->picker()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (QAbstractButton* tab : tabs) {
        tab->click();
        // Moves the fixture's scheduler on by 2000 and drains before reading the tree, so timed
        // work due in that span has run.
        shell.app.scheduler.advance(2000);
        drain();
        const QStringList faults = faultsIn(window);
        EXPECT_TRUE(faults.isEmpty()) << tab->text().toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(AccessibilityTree, EverySettingsTabNamesItsControlsAndTexts) {
    ShellFixture shell;
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    shell.model->setSelection(Module::settings);
    QApplication::processEvents();
    auto* settings = window->root()->detail()->findChild<SettingsScreen*>();
    ASSERT_NE(settings, nullptr);
    // The tab picker's segments, each showing its own pane when pressed.
    const auto tabs =
        settings->picker()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    // Requires at least two tabs, so at least one pane change is checked.
    ASSERT_GE(tabs.size(), 2);
    for (QAbstractButton* tab : tabs) {
        tab->click();
        const QStringList faults = faultsIn(window);
        EXPECT_TRUE(faults.isEmpty()) << tab->text().toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(AccessibilityTree, WelcomeSheetNamesItsControlsAndTexts) {
    // The sheet appears only after start, so the test waits until the root view holds it before
    // querying its tree.
    ShellFixture shell(false);
    shell.delegate->start();
    RootView* root = shell.delegate->mainWindow()->root();
    ASSERT_TRUE(waitUntil([&] { return root->onboardingSheet() != nullptr; }));
    OnboardingSheet* sheet = root->onboardingSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const QStringList faults = faultsIn(sheet);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The texts are there to be read, not filler.
    QStringList texts;
    // Unlike collectFaults, this walk has no visibility or depth checks, and it gathers untrimmed
    // names.
    std::function<void(QAccessibleInterface*)> gather = [&](QAccessibleInterface* node) {
        if (node->role() == QAccessible::StaticText) {
            texts << node->text(QAccessible::Name);
        }
        for (int i = 0; i < node->childCount(); ++i) {
            gather(node->child(i));
        }
    };
    gather(QAccessible::queryAccessibleInterface(sheet));
    // Exact matches on whole names, so a sentence split over two static texts would fail.
    EXPECT_TRUE(texts.contains("Welcome to Brimvale")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Everything goes to the Trash first"));
}

} // namespace
} // namespace brimvale
