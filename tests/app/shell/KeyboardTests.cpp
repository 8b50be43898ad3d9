// The main window and its sheets from the keyboard alone: the sidebar as one Tab stop moved with
// the arrows, Tab through the regions in reading order, the focus ring on sidebar rows, and
// Return on the welcome sheet's buttons.
#include "FocusProbe.h"
#include "ShellTestSupport.h"

#include "app/support/Waiting.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "shell/sheets/OnboardingSheet.h"
#include "shell/sidebar/Sidebar.h"
#include "shell/window/DetailColumn.h"
#include "shell/window/MainWindow.h"
#include "shell/window/RootView.h"

#include <QAccessible>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace brimvale {
namespace {

using namespace testsupport;

// The main window on screen and active, its root view.
RootView* activeRoot(ShellFixture& shell) {
    shell.delegate->start();
    MainWindow* window = shell.delegate->mainWindow();
    if (window == nullptr || !QTest::qWaitForWindowActive(window)) {
        return nullptr;
    }
    return window->root();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key, modifiers);
}

// The rows Tab stops at.
std::vector<Module> tabStops(const Sidebar& sidebar) {
    std::vector<Module> stops;
    for (const Module module : modules::allCases) {
        if (sidebar.row(module)->focusPolicy() & Qt::TabFocus) {
            stops.push_back(module);
        }
    }
    return stops;
}

// The Tab chain from `start` once round, or empty when it never comes back.
std::vector<QWidget*> tabChain(QWidget* start) {
    start->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited{start};
    for (int i = 0; i < 300; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == start) {
            return visited;
        }
        visited.push_back(now);
    }
    return {};
}

TEST(SidebarKeys, ArrowsMoveThroughTheModulesAndShowEach) {
    ShellFixture shell;
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    Sidebar* sidebar = root->sidebar();
    shell.model->setSelection(Module::smartScan);
    sidebar->row(Module::smartScan)->setFocus(Qt::TabFocusReason);

    struct Step {
        Qt::Key key;
        Module shown;
    };
    const std::vector<Step> steps{
        {Qt::Key_Down, Module::cleanup},   {Qt::Key_Down, Module::photos},
        {Qt::Key_Up, Module::cleanup},     {Qt::Key_Up, Module::smartScan},
        {Qt::Key_Up, Module::smartScan}, // the top stays put
        {Qt::Key_End, Module::settings},   {Qt::Key_Down, Module::settings},
        {Qt::Key_Up, Module::performance}, {Qt::Key_Home, Module::smartScan},
        {Qt::Key_Down, Module::cleanup},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        press(steps[i].key);
        EXPECT_EQ(shell.model->selection(), steps[i].shown) << "step " << i;
        EXPECT_EQ(root->detail()->shownModule(), steps[i].shown) << "step " << i;
        EXPECT_EQ(QApplication::focusWidget(), sidebar->row(steps[i].shown)) << "step " << i;
        EXPECT_TRUE(sidebar->row(steps[i].shown)->isChecked()) << "step " << i;
        EXPECT_EQ(tabStops(*sidebar), std::vector<Module>{steps[i].shown}) << "step " << i;
    }
}

TEST(SidebarKeys, TheListIsOneTabStopAtTheSelectedRow) {
    ShellFixture shell;
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    Sidebar* sidebar = root->sidebar();
    // Without a selection the first row takes Tab.
    shell.model->setSelection(std::nullopt);
    EXPECT_EQ(tabStops(*sidebar), std::vector<Module>{Module::smartScan});
    // A selection made elsewhere (a shortcut, a click) moves the stop with it.
    shell.model->setSelection(Module::spaceLens);
    EXPECT_EQ(tabStops(*sidebar), std::vector<Module>{Module::spaceLens});

    // Tab from the row leaves the list; Shift+Tab comes back to the same row.
    sidebar->row(Module::spaceLens)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(qobject_cast<SidebarRow*>(next), nullptr);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), sidebar->row(Module::spaceLens));
    // Space and Return on the focused row keep its module.
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_EQ(shell.model->selection(), Module::spaceLens);
    // While the list holds the keyboard, a module chosen elsewhere takes the keyboard along, so
    // the ring never marks another row than the selected one.
    shell.model->setSelection(Module::performance);
    EXPECT_EQ(QApplication::focusWidget(), sidebar->row(Module::performance));
}

TEST(SidebarKeys, TabVisitsTheSidebarThenTheDetailColumnInReadingOrder) {
    ShellFixture shell;
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    shell.model->setSelection(Module::settings);
    QApplication::processEvents();
    // Where each widget lies before anything scrolls (focus scrolls a widget into view).
    std::map<QWidget*, int> tops;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        tops[widget] = widget->mapTo(root, QPoint(0, 0)).y();
    }
    // Walk the whole Tab chain once round: every sidebar stop comes before every stop of the
    // detail column, and the detail column's stops run top to bottom.
    const auto visited = tabChain(root->sidebar()->row(Module::settings));
    ASSERT_FALSE(visited.empty()) << "Tab never came back round";

    bool inDetail = false;
    int lastTop = -1;
    for (QWidget* widget : visited) {
        const bool detail = root->detail()->isAncestorOf(widget);
        const bool side = root->sidebar()->isAncestorOf(widget);
        ASSERT_TRUE(detail || side) << widget->metaObject()->className();
        EXPECT_FALSE(inDetail && side) << "back to the sidebar from the detail column";
        inDetail = inDetail || detail;
        if (detail) {
            const int top = tops.at(widget);
            EXPECT_GE(top, lastTop) << widget->metaObject()->className();
            lastTop = top;
        }
    }
    EXPECT_TRUE(inDetail);
}

TEST(SidebarKeys, FocusedRowShowsTheAccentRing) {
    ShellFixture shell;
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    for (const Module module : {Module::smartScan, Module::cleanup}) {
        shell.model->setSelection(Module::cleanup);
        SidebarRow* row = root->sidebar()->row(module);
        // A row is at least 150 wide: its ring crosses it twice.
        EXPECT_GE(accentPixelsAddedByFocus(*root->window(), *row), 150)
            << rawValue(module).toStdString();
    }
}

TEST(FocusRingKeys, EveryTabStopOfEveryScreenShowsTheAccentRing) {
    ShellFixture shell;
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    // Stock widgets draw the style's own focus frame.
    const QStringList stock{"QCheckBox",  "QSlider",   "QComboBox", "QLineEdit", "QScrollArea",
                            "QTableView", "QTreeView", "QListView", "QSpinBox"};
    for (const Module module : modules::allCases) {
        shell.model->setSelection(module);
        QApplication::processEvents();
        const auto chain = tabChain(root->sidebar()->row(module));
        ASSERT_FALSE(chain.empty()) << rawValue(module).toStdString();
        for (QWidget* stop : chain) {
            const QString kind = QString::fromLatin1(stop->metaObject()->className());
            if (stock.contains(kind) || !stop->isEnabled()) {
                continue;
            }
            // Tab scrolled each stop into view on the way; bring it back into view.
            for (QWidget* up = stop->parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(stop);
                }
            }
            EXPECT_GE(accentPixelsAddedByFocus(*root->window(), *stop), 20)
                << rawValue(module).toStdString() << ": " << kind.toStdString() << " "
                << stop->accessibleName().toStdString();
        }
    }
}

TEST(SidebarKeys, ModulesArePageTabsOfAModuleList) {
    ShellFixture shell;
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    shell.model->setSelection(Module::photos);
    QAccessibleInterface* row =
        QAccessible::queryAccessibleInterface(root->sidebar()->row(Module::photos));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::PageTab);
    EXPECT_EQ(row->text(QAccessible::Name), title(Module::photos));
    EXPECT_TRUE(row->state().selected);
    EXPECT_FALSE(row->state().checkable);
    ASSERT_NE(row->parent(), nullptr);
    EXPECT_EQ(row->parent()->role(), QAccessible::PageTabList);
    EXPECT_EQ(row->parent()->text(QAccessible::Name), "Modules");

    // Pressing another tab through the bus shows its module.
    QAccessibleInterface* other =
        QAccessible::queryAccessibleInterface(root->sidebar()->row(Module::clutter));
    ASSERT_NE(other->actionInterface(), nullptr);
    EXPECT_FALSE(other->state().selected);
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shell.model->selection(), Module::clutter);
    EXPECT_TRUE(other->state().selected);
    EXPECT_FALSE(row->state().selected);
}

TEST(WelcomeSheetKeys, ReturnPressesTheFocusedButton) {
    ShellFixture shell(false);
    RootView* root = activeRoot(shell);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(waitUntil([&] { return root->onboardingSheet() != nullptr; }));
    OnboardingSheet* sheet = root->onboardingSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // Return on the focused Start finishes the sheet.
    sheet->primaryButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), sheet->primaryButton());
    press(Qt::Key_Return);
    EXPECT_FALSE(shell.model->showOnboarding());
    EXPECT_TRUE(shell.app.prefs->boolean(QStringLiteral("onboarded")));
    EXPECT_TRUE(waitUntil([&] { return root->onboardingSheet() == nullptr; }));
}

} // namespace
} // namespace brimvale
