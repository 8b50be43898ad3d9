// The removal toast and the history sheet over the test home's real Trash and history.
#include "ShellTestSupport.h"

#include "app/support/Waiting.h"
#include "design/style/Motion.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "host/trash/Trasher.h"
#include "shell/sheets/HistorySheet.h"
#include "shell/toast/ToastView.h"
#include "shell/window/MainWindow.h"
#include "shell/window/RootView.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace brimvale {
namespace {

using namespace testsupport;

struct OpenWindow : ShellFixture {
    RootView* root = nullptr;
    OpenWindow() {
        delegate->start();
        root = delegate->mainWindow()->root();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
    }
    ToastView* toast() const { return root->toast(); }
};

TEST(Toast, PutBackRestoresOnlyItsOwnRecord) {
    OpenWindow shell;
    const auto first = shell.app.trashNewFile("Documents/first.bin", 100, "Cleanup");
    const auto second = shell.app.trashNewFile("Documents/second.bin", 200, "Cleanup");
    // The toast of the first removal, shown after the second was recorded.
    shell.model->report(first, "Freed");
    ASSERT_TRUE(shell.toast()->isVisible());
    ASSERT_NE(shell.toast()->putBackButton(), nullptr);
    QTest::mouseClick(shell.toast()->putBackButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return shell.model->toast() && shell.model->toast()->message == "Put back 1 items";
    }));
    EXPECT_TRUE(std::filesystem::exists(shell.app.home.path("Documents/first.bin")));
    EXPECT_FALSE(std::filesystem::exists(shell.app.home.path("Documents/second.bin")));
    // The answer offers no second Put Back.
    EXPECT_EQ(shell.toast()->putBackButton(), nullptr);
    EXPECT_TRUE(shell.toast()->isVisible());
    EXPECT_EQ(shell.toast()->messageView()->text(), "Put back 1 items");
}

TEST(Toast, OffersPutBackOnlyForARecordThatIsNoError) {
    OpenWindow shell;
    struct Case {
        std::optional<QString> record;
        bool error;
        bool putBack;
    };
    for (const Case& c :
         {Case{QStringLiteral("ABC"), false, true}, Case{QStringLiteral("ABC"), true, false},
          Case{std::nullopt, false, false}}) {
        shell.model->setToast(Toast::make("Removed", c.record, c.error));
        EXPECT_EQ(shell.toast()->putBackButton() != nullptr, c.putBack);
        EXPECT_EQ(shell.toast()->messageView()->text(), "Removed");
    }
    QTest::mouseClick(shell.toast()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(shell.model->toast().has_value());
    EXPECT_FALSE(shell.toast()->isVisible());
}

TEST(Toast, EachToastGetsItsFullEightSeconds) {
    OpenWindow shell;
    auto& clock = shell.app.scheduler;
    shell.model->setToast(Toast::make("First"));
    clock.advance(5000);
    shell.model->setToast(Toast::make("Second"));
    clock.advance(ToastView::dismissAfterMs - 1);
    ASSERT_TRUE(shell.model->toast().has_value());
    EXPECT_EQ(shell.model->toast()->message, "Second");
    clock.advance(1);
    EXPECT_FALSE(shell.model->toast().has_value());
    EXPECT_FALSE(shell.toast()->isVisible());
}

TEST(Toast, OnlyTheTimedDismissalSlidesOut) {
    OpenWindow shell;
    Motion::setEnabled(true);
    struct MotionOff {
        ~MotionOff() { Motion::setEnabled(false); }
    } motionOff;
    auto& clock = shell.app.scheduler;
    ToastView* view = shell.toast();

    // Closed by hand: gone at once.
    shell.model->setToast(Toast::make("Closed"));
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isLeaving());

    // Timed out: the state is empty at once while the capsule slides down and fades.
    shell.model->setToast(Toast::make("First"));
    const QPoint placed = view->pos();
    clock.advance(ToastView::dismissAfterMs);
    EXPECT_FALSE(shell.model->toast().has_value());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isLeaving());
    ASSERT_TRUE(waitUntil([&] { return view->pos().y() > placed.y(); }));

    // A new toast while it leaves shows at once in its place.
    shell.model->setToast(Toast::make("Second"));
    EXPECT_FALSE(view->isLeaving());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->graphicsEffect(), nullptr);
    EXPECT_EQ(view->messageView()->text(), "Second");
    EXPECT_EQ(view->pos().y(), placed.y());

    clock.advance(ToastView::dismissAfterMs);
    ASSERT_TRUE(waitUntil([&] { return !view->isVisible(); }));
    EXPECT_FALSE(view->isLeaving());
}

TEST(Toast, TimeStartsWhenAWindowShowsIt) {
    ShellFixture shell;
    shell.model->setToast(Toast::make("Emptied the Trash"));
    shell.app.scheduler.advance(20000);
    EXPECT_TRUE(shell.model->toast().has_value()); // no window yet
    shell.delegate->start();
    shell.app.scheduler.advance(ToastView::dismissAfterMs - 1);
    EXPECT_TRUE(shell.model->toast().has_value());
    shell.app.scheduler.advance(1);
    EXPECT_FALSE(shell.model->toast().has_value());
}

TEST(HistorySheet, ListsNewestFirstAndPutsBackWhileTheTrashHoldsTheItems) {
    OpenWindow shell;
    shell.app.trashNewFile("old.bin", 100, "Cleanup");
    shell.app.trashNewFile("new.bin", 300, "Space Lens");
    shell.model->setShowHistory(true);
    ASSERT_TRUE(waitUntil([&] { return shell.root->historySheet() != nullptr; }));
    HistorySheet* sheet = shell.root->historySheet();
    ASSERT_FALSE(sheet->showsEmptyResult());
    ASSERT_EQ(sheet->records().size(), 2U);
    EXPECT_EQ(sheet->records()[0].title, "Space Lens");
    EXPECT_EQ(sheet->records()[1].title, "Cleanup");
    ASSERT_NE(sheet->putBackButtons()[0], nullptr);
    QTest::mouseClick(sheet->putBackButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->records().size() == 1; }));
    EXPECT_EQ(sheet->records()[0].title, "Cleanup");
    EXPECT_EQ(shell.model->toast()->message, "Put back 1 items");
    EXPECT_FALSE(shell.model->toast()->offersPutBack());
    EXPECT_TRUE(std::filesystem::exists(shell.app.home.path("new.bin")));

    // Once the Trash was emptied the row stays, and Put Back restores nothing.
    std::filesystem::remove_all(shell.app.home.trashFiles());
    std::filesystem::create_directories(shell.app.home.trashFiles());
    QTest::mouseClick(sheet->putBackButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return shell.model->toast()->message == "Put back 0 items" &&
               sheet->putBackButtons()[0] != nullptr && sheet->putBackButtons()[0]->isEnabled();
    }));
    EXPECT_EQ(sheet->records().size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(shell.app.home.path("old.bin")));
}

TEST(HistorySheet, ADamagedHistoryShowsAnEmptyList) {
    OpenWindow shell;
    shell.app.trashNewFile("kept.bin", 100, "Cleanup");
    {
        QFile history(QString::fromStdString(ferrow::Trasher::historyURL()));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly | QIODevice::Truncate));
        history.write("[{\"id\": 12");
    }
    shell.model->setShowHistory(true);
    ASSERT_TRUE(waitUntil([&] { return shell.root->historySheet() != nullptr; }));
    EXPECT_TRUE(shell.root->historySheet()->showsEmptyResult());
    EXPECT_TRUE(shell.root->historySheet()->records().empty());
}

TEST(HistoryDate, AbbreviatedDateAndShortTime) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = historyDateText(QDateTime(QDate(2024, 1, 5), QTime(15, 41)));
    EXPECT_TRUE(text.startsWith("Jan 5, 2024 at 3:41")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("PM")) << text.toStdString();
}

} // namespace
} // namespace brimvale
