// The Cleanup screen over the real junk engine and a fixture home: scanning, what is checked,
// cleaning with its report and Put Back, the guard against a second press, the confirmation before
// deleting for good, and Empty Trash.
#include "FocusProbe.h"
#include "WidgetProbe.h"

#include "cleanup/CleanupResults.h"
#include "cleanup/CleanupScreen.h"
#include "cleanup/EmptyTrashButton.h"
#include "cleanup/ItemPane.h"
#include "cleanup/JunkItemTable.h"
#include "cleanup/JunkItemTableModel.h"
#include "cleanup/RuleList.h"
#include "common/CheckTableView.h"
#include "common/TriStateBox.h"
#include "design/chrome/ModuleHeader.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/BusySpinner.h"
#include "design/progress/ScanningView.h"
#include "design/results/CheckAllPair.h"
#include "design/results/UnreadableBanner.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/CleanupModel.h"

#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/JunkFixture.h"
#include "app/support/Waiting.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>

namespace brimvale {
namespace {

using namespace testsupport;

constexpr std::int64_t MiB = 1'000'000;

// The real engine; a cleanup may be held until the test lets it go, and cleanups are counted. A
// scan may also answer a made-up cache rule of `madeUpItems` items of 1 MB each before the real
// results, every other one safe.
class CountingJunkEngine final : public JunkEngine {
public:
    std::optional<Gate> holdClean;
    std::atomic<int> cleans{0};
    int madeUpItems = 0;
    // An item the clean leaves in place, with this reason, as the removal gate would.
    std::optional<std::pair<std::string, std::string>> stays;
    // A made-up Trash rule whose folder could not be listed, shut by its own permissions or not.
    std::optional<bool> shutTrash;

    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        std::vector<ferrow::JunkRuleResult> results =
            real_->scan(options, progress, std::move(stop));
        if (madeUpItems > 0) {
            ferrow::JunkRuleResult made;
            made.rule.id = "made-up-caches";
            made.rule.title = "Made-up caches";
            made.rule.group = ferrow::JunkGroup::caches;
            for (int i = 0; i < madeUpItems; ++i) {
                ferrow::JunkItem item;
                item.name = "cache-" + std::to_string(i);
                item.url = "/made/up/.cache/app" + std::to_string(i % 31) + "/" + item.name;
                item.size = MiB;
                item.safety = i % 2 == 0 ? ferrow::Safety::safe : ferrow::Safety::review;
                item.ruleID = made.rule.id;
                made.items.push_back(std::move(item));
            }
            results.insert(results.begin(), std::move(made));
        }
        if (shutTrash) {
            ferrow::JunkRuleResult shut;
            shut.rule.id = "shut-trash";
            shut.rule.title = "Trash";
            shut.rule.group = ferrow::JunkGroup::trash;
            shut.accessDenied = true;
            shut.deniedByOwnPermissions = *shutTrash;
            results.push_back(std::move(shut));
        }
        return results;
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        ++cleans;
        if (holdClean) {
            holdClean->wait();
        }
        if (!stays) {
            return real_->clean(items, title);
        }
        std::vector<ferrow::JunkItem> moving = items;
        std::erase_if(moving,
                      [this](const ferrow::JunkItem& item) { return item.url == stays->first; });
        ferrow::CleanOutcome outcome = real_->clean(moving, title);
        outcome.addFailure(stays->first, ferrow::FailureKind::permission, stays->second);
        return outcome;
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

struct ScreenFixture {
    AppFixture app;
    std::shared_ptr<CountingJunkEngine> engine = std::make_shared<CountingJunkEngine>();
    std::unique_ptr<AppModel> state;
    std::unique_ptr<CleanupScreen> screen;
    std::vector<Confirmation> asked;
    std::function<void()> confirm;

    ScreenFixture() {
        EngineServices services = EngineServices::standard();
        services.junk = engine;
        state = app.make(services);
    }
    void show() {
        screen = std::make_unique<CleanupScreen>(*state);
        screen->setConfirmHook(
            [this](QWidget*, const Confirmation& question, std::function<void()> confirmed) {
                asked.push_back(question);
                confirm = std::move(confirmed);
            });
        prepare(*screen, {980, 700});
    }
    CleanupModel& cleanup() const { return state->cleanup(); }
    void scanByButton() {
        QTest::mouseClick(screen->intro()->button(), Qt::LeftButton, {},
                          screen->intro()->button()->rect().center());
        ASSERT_TRUE(waitUntil([this] { return cleanup().phase().isDone(); }));
        drain();
    }
    CleanupResults& results() const { return *screen->results(); }
    void press(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void pressClean() {
        PrimaryButton* clean = results().cleanButton();
        const QRect capsule = clean->capsuleRect().toRect();
        QTest::mouseClick(clean, Qt::LeftButton, {}, capsule.center());
    }
};

TEST(CleanupScreen, ScanningShowsTheRulesWithTheSafeItemsChecked) {
    ScreenFixture fixture;
    const std::string small = oldCache(fixture.app.home, "com.small.app", 2 * MiB);
    const std::string large = oldCache(fixture.app.home, "com.large.app", 4 * MiB);
    const auto trashed = fixture.app.trashNewFile("old-notes.txt", 2 * MiB, "Earlier");
    ASSERT_EQ(trashed.removedCount, 1);
    fixture.show();
    EXPECT_EQ(fixture.screen->currentWidget()->findChild<ModuleIntro*>(), fixture.screen->intro());

    fixture.scanByButton();
    ASSERT_NE(fixture.screen->results(), nullptr);
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->results());
    CleanupResults& results = fixture.results();
    // Groups in their own order: the caches before the Trash.
    EXPECT_EQ(results.ruleList()->headings(), (QStringList{"Caches", "Trash"}));
    EXPECT_FALSE(results.showsEmpty());
    // The caches are safe and checked; the Trash's item is for review and not.
    EXPECT_EQ(fixture.cleanup().selected(), (std::set<std::string>{small, large}));
    EXPECT_EQ(results.selectionText()->text(), QStringLiteral("2 selected · 6 MB"));
    EXPECT_EQ(results.cleanButton()->text(), QStringLiteral("Clean 6 MB"));
    EXPECT_TRUE(results.cleanButton()->isEnabled());
    EXPECT_EQ(results.header()->subtitleView()->text(), QStringLiteral("3 items · 8 MB found"));
    const std::string trashRule = "trash";
    ASSERT_NE(results.ruleList()->box(trashRule), nullptr);
    EXPECT_EQ(results.ruleList()->box(trashRule)->state(), false);
    EXPECT_EQ(results.ruleList()->subtitle(trashRule), QStringLiteral("1 item"));
    // The first rule is in view, largest item first.
    ASSERT_TRUE(results.itemPane()->showsRule());
    const JunkItemTableModel* table = results.itemPane()->table()->model();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->itemAtRow(0).url, large);

    // Checking the Trash's rule box checks its item and fills the box.
    fixture.press(results.ruleList()->box(trashRule));
    EXPECT_EQ(results.ruleList()->box(trashRule)->state(), true);
    EXPECT_EQ(fixture.cleanup().selected().size(), 3U);

    // Scan Again shows the scanning view at once.
    fixture.press(static_cast<QAbstractButton*>(results.scanAgainButton()));
    EXPECT_EQ(fixture.screen->currentWidget(), fixture.screen->scanningView()->parentWidget());
    ASSERT_TRUE(waitUntil([&] { return fixture.cleanup().phase().isDone(); }));
}

// The cleanup moves exactly the checked items to the Trash, reports them in the toast, and Put
// Back from that toast brings them back.
TEST(CleanupScreen, CategoryRowsOpenFromTheKeyboardAndSayWhatTheyHold) {
    ScreenFixture fixture;
    oldCache(fixture.app.home, "com.small.app", 2 * MiB);
    const auto trashed = fixture.app.trashNewFile("old-notes.txt", 3 * MiB, "Earlier");
    ASSERT_EQ(trashed.removedCount, 1);
    fixture.show();
    fixture.scanByButton();
    RuleList* list = fixture.results().ruleList();
    ASSERT_EQ(list->ruleIds().size(), 2);
    const std::string caches = list->ruleIds().front().toStdString();
    QApplication::setActiveWindow(fixture.screen.get());

    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const std::vector<KeyCase> keys{
        {Qt::Key_Return, Qt::NoModifier, true},    {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},     {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_Space, Qt::ShiftModifier, false}, {Qt::Key_Down, Qt::NoModifier, false},
    };
    for (const auto& each : keys) {
        fixture.cleanup().setFocusedRule(caches);
        QWidget* trashRow = list->row("trash");
        trashRow->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(trashRow->hasFocus());
        QTest::keyClick(trashRow, each.key, each.modifiers);
        EXPECT_EQ(fixture.cleanup().focusedRule(),
                  std::optional<std::string>(each.opens ? "trash" : caches))
            << each.key << " " << each.modifiers.toInt();
    }
    // The opened rule's items show, and its box is left as it was.
    fixture.cleanup().setFocusedRule(caches);
    list->row("trash")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list->row("trash"), Qt::Key_Return);
    EXPECT_EQ(fixture.results().itemPane()->titleView()->text(), QStringLiteral("Trash"));
    EXPECT_EQ(list->box("trash")->state(), false);

    // Each row and box says what it stands for.
    EXPECT_EQ(list->box("trash")->accessibleName(), QStringLiteral("Select Trash, 3 MB"));
    EXPECT_EQ(list->row("trash")->accessibleName(), QStringLiteral("Trash"));
    EXPECT_EQ(list->row("trash")->accessibleDescription(), QStringLiteral("1 item, 3 MB"));
    EXPECT_TRUE(list->box(caches)->accessibleName().startsWith(QStringLiteral("Select ")));
}

TEST(CleanupScreen, ArrowKeysWalkTheCategoryRowsWithoutOpeningThem) {
    ScreenFixture fixture;
    oldCache(fixture.app.home, "com.small.app", 2 * MiB);
    ASSERT_EQ(fixture.app.trashNewFile("old-notes.txt", 3 * MiB, "Earlier").removedCount, 1);
    fixture.show();
    fixture.scanByButton();
    RuleList* list = fixture.results().ruleList();
    ASSERT_EQ(list->ruleIds().size(), 2);
    const std::string first = list->ruleIds().front().toStdString();
    const std::string last = list->ruleIds().back().toStdString();
    QApplication::setActiveWindow(fixture.screen.get());
    const auto opened = fixture.cleanup().focusedRule();

    list->row(first)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list->row(first), Qt::Key_Down);
    EXPECT_TRUE(list->row(last)->hasFocus());
    // Past either end the keyboard stays where it is.
    QTest::keyClick(list->row(last), Qt::Key_Down);
    EXPECT_TRUE(list->row(last)->hasFocus());
    QTest::keyClick(list->row(last), Qt::Key_Up);
    EXPECT_TRUE(list->row(first)->hasFocus());
    QTest::keyClick(list->row(first), Qt::Key_Up);
    EXPECT_TRUE(list->row(first)->hasFocus());
    EXPECT_EQ(fixture.cleanup().focusedRule(), opened);
    // The list around the rows is no stop of its own.
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
}

TEST(CleanupScreen, FocusedCategoryRowShowsTheAccentRing) {
    ScreenFixture fixture;
    oldCache(fixture.app.home, "com.small.app", 2 * MiB);
    fixture.show();
    fixture.scanByButton();
    RuleList* list = fixture.results().ruleList();
    ASSERT_FALSE(list->ruleIds().isEmpty());
    QWidget* row = list->row(list->ruleIds().front().toStdString());
    // Both when the row is the opened rule (tinted) and when it is not.
    for (const bool opened : {true, false}) {
        fixture.cleanup().setFocusedRule(
            opened ? std::optional<std::string>(list->ruleIds().front().toStdString())
                   : std::nullopt);
        EXPECT_GE(accentPixelsAddedByFocus(*fixture.screen, *row), row->width()) << opened;
    }
}

// A clean and a Put Back change the rows of the rules they touch: another rule's row keeps its
// widget, the keyboard focus and its box, a rule cleaned of some items shows what is left, one
// cleaned of all leaves the list with its heading, and one put back comes back in its place, in
// the order of Tab too.
TEST(CleanupScreen, ACleanAndAPutBackChangeOnlyTheRowsOfTheirRules) {
    ScreenFixture fixture;
    const std::string kept = oldCache(fixture.app.home, "com.kept.app", 2 * MiB);
    const std::string moved = oldCache(fixture.app.home, "com.moved.app", 3 * MiB);
    ASSERT_EQ(fixture.app.trashNewFile("old-notes.txt", 3 * MiB, "Earlier").removedCount, 1);
    fixture.show();
    fixture.scanByButton();
    QApplication::setActiveWindow(fixture.screen.get());
    RuleList* list = fixture.results().ruleList();
    ASSERT_EQ(list->ruleIds().size(), 2);
    const std::string caches = list->ruleIds().front().toStdString();
    const QPointer<QWidget> trashRow = list->row("trash");
    const QPointer<TriStateBox> trashBox = list->box("trash");
    QPointer<QWidget> cachesRow = list->row(caches);
    ASSERT_EQ(fixture.cleanup().selected(), (std::set<std::string>{kept, moved}));
    fixture.cleanup().setChecked(kept, false);
    ASSERT_EQ(list->box(caches)->state(), std::nullopt);
    ASSERT_EQ(trashBox->state(), false);
    trashRow->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(trashRow->hasFocus());

    std::optional<QString> lastRecord;
    const auto cleanAndWait = [&] {
        fixture.screen->clean();
        ASSERT_TRUE(waitUntil([&] {
            const auto& toast = fixture.state->toast();
            return toast && toast->recordID && toast->recordID != lastRecord &&
                   !fixture.screen->removalPending();
        }));
        lastRecord = fixture.state->toast()->recordID;
        drain();
    };
    const auto putBackAndWait = [&](int items) {
        ASSERT_EQ(waitFor(fixture.state->putBack(*lastRecord)), items);
        ASSERT_TRUE(waitUntil([&] { return list->subtitle(caches) == QStringLiteral("2 items"); }));
        drain();
    };
    const auto trashRowUntouched = [&] {
        ASSERT_FALSE(trashRow.isNull());
        EXPECT_EQ(list->row("trash"), trashRow.data());
        EXPECT_EQ(list->box("trash"), trashBox.data());
        EXPECT_TRUE(trashRow->hasFocus());
        EXPECT_EQ(trashBox->state(), false);
    };

    cleanAndWait();
    EXPECT_FALSE(std::filesystem::exists(moved));
    EXPECT_EQ(list->row(caches), cachesRow.data());
    EXPECT_EQ(list->subtitle(caches), QStringLiteral("1 item"));
    EXPECT_EQ(cachesRow->accessibleDescription(), QStringLiteral("1 item, 2 MB"));
    EXPECT_EQ(list->box(caches)->state(), false);
    trashRowUntouched();

    putBackAndWait(1);
    EXPECT_EQ(list->row(caches), cachesRow.data());
    EXPECT_EQ(list->subtitle(caches), QStringLiteral("2 items"));
    EXPECT_EQ(cachesRow->accessibleDescription(), QStringLiteral("2 items, 5 MB"));
    trashRowUntouched();

    // Every cache cleaned: the rule and its heading leave the list; put back, they come back
    // before the Trash, and Tab goes from the caches' row on to the Trash's.
    fixture.press(list->box(caches));
    ASSERT_EQ(fixture.cleanup().selected(), (std::set<std::string>{kept, moved}));
    trashRow->setFocus(Qt::TabFocusReason);
    cleanAndWait();
    EXPECT_TRUE(cachesRow.isNull());
    EXPECT_EQ(list->ruleIds(), QStringList{QStringLiteral("trash")});
    EXPECT_EQ(list->headings(), QStringList{QStringLiteral("Trash")});
    trashRowUntouched();

    putBackAndWait(2);
    EXPECT_EQ(list->ruleIds().front().toStdString(), caches);
    EXPECT_EQ(list->headings(), (QStringList{QStringLiteral("Caches"), QStringLiteral("Trash")}));
    EXPECT_EQ(list->subtitle(caches), QStringLiteral("2 items"));
    trashRowUntouched();
    QWidget* next = list->row(caches);
    do {
        next = next->nextInFocusChain();
    } while (list->row(caches)->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus));
    EXPECT_TRUE(next == trashRow.data() || trashRow->isAncestorOf(next));
}

TEST(CleanupScreen, CleanMovesTheCheckedItemsAndTheToastPutsThemBack) {
    ScreenFixture fixture;
    const std::string kept = oldCache(fixture.app.home, "com.kept.app", 2 * MiB);
    const std::string moved = oldCache(fixture.app.home, "com.moved.app", 3 * MiB);
    fixture.show();
    fixture.scanByButton();
    CleanupResults& results = fixture.results();

    // Uncheck the kept cache in the table.
    const JunkItemTable* table = results.itemPane()->table();
    const int row = table->model()->itemAtRow(0).url == kept ? 0 : 1;
    ASSERT_EQ(table->model()->itemAtRow(row).url, kept);
    QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                      table->view()->visualRect(table->model()->index(row, 0)).center());
    EXPECT_EQ(fixture.cleanup().selected(), std::set<std::string>{moved});

    fixture.pressClean();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    EXPECT_EQ(fixture.app.home.trashContents(), std::vector<std::string>{"com.moved.app"});
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(moved));
    const Toast toast = *fixture.state->toast();
    EXPECT_TRUE(toast.message.contains(QStringLiteral(" to the Trash \u00B7 1 item")))
        << toast.message.toStdString();
    EXPECT_TRUE(toast.message.contains(QStringLiteral("3 MB"))) << toast.message.toStdString();
    ASSERT_TRUE(toast.offersPutBack());
    // The list and the footer follow.
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(results.selectionText()->text(), QStringLiteral("0 selected · 0 bytes"));
    EXPECT_FALSE(results.cleanButton()->isEnabled());
    EXPECT_FALSE(fixture.screen->removalPending());

    const auto restored = waitFor(fixture.state->putBack(*toast.recordID));
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(std::filesystem::exists(moved + "/data.bin"));
    EXPECT_TRUE(fixture.app.home.trashContents().empty());
}

// An item the clean left in place stays in the list, checked, and its row says why.
TEST(CleanupScreen, AnItemThatStayedSaysWhyInTheList) {
    ScreenFixture fixture;
    const std::string stayed = oldCache(fixture.app.home, "com.stays.app", 2 * MiB);
    const std::string moved = oldCache(fixture.app.home, "com.moved.app", 3 * MiB);
    const std::string reason =
        "Permission denied: your user may not change ~/x, the folder that holds it.";
    fixture.engine->stays = {{stayed, reason}};
    fixture.show();
    fixture.scanByButton();
    fixture.pressClean();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return !fixture.screen->removalPending(); }));
    EXPECT_TRUE(fixture.state->toast()->message.endsWith(QStringLiteral("1 skipped")));
    const JunkItemTable* table = fixture.results().itemPane()->table();
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(table->model()->itemAtRow(0).url, stayed);
    const QString tip =
        table->model()->index(0, JunkItemTableModel::name).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QString::fromStdString(reason))) << tip.toStdString();
    EXPECT_FALSE(std::filesystem::exists(moved));
}

TEST(CleanupScreen, ASecondPressWhileCleaningDoesNothing) {
    ScreenFixture fixture;
    oldCache(fixture.app.home, "com.some.app", 2 * MiB);
    fixture.show();
    fixture.scanByButton();
    fixture.engine->holdClean.emplace();

    fixture.pressClean();
    ASSERT_TRUE(fixture.cleanup().isCleaning());
    EXPECT_FALSE(fixture.results().cleanButton()->isEnabled());
    EXPECT_TRUE(fixture.results().spinner()->isVisible());
    fixture.pressClean();
    fixture.screen->clean();
    drain();
    fixture.engine->holdClean->open();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    EXPECT_EQ(fixture.engine->cleans.load(), 1);
    EXPECT_FALSE(fixture.results().spinner()->isVisible());
}

TEST(CleanupScreen, DeletingForGoodAsksFirst) {
    ScreenFixture fixture;
    const std::string cache = oldCache(fixture.app.home, "com.some.app", 2 * MiB);
    fixture.app.trashNewFile("old.txt", MiB, "Earlier");
    fixture.show();
    fixture.scanByButton();
    fixture.press(fixture.results().ruleList()->box("trash"));
    const auto selected = fixture.cleanup().selected();
    ASSERT_EQ(selected.size(), 2U);

    // Asked, and nothing happens while the question is open or when it is cancelled.
    fixture.pressClean();
    ASSERT_EQ(fixture.asked.size(), 1U);
    EXPECT_EQ(fixture.asked[0].title, QStringLiteral("Empty the Trash items you selected?"));
    EXPECT_EQ(fixture.asked[0].destructiveButton, QStringLiteral("Clean and Empty Trash"));
    drain();
    EXPECT_EQ(fixture.engine->cleans.load(), 0);
    EXPECT_EQ(fixture.cleanup().selected(), selected);
    EXPECT_TRUE(std::filesystem::exists(cache));

    // Confirmed: both go, the cache to the Trash and the old file for good.
    fixture.confirm();
    ASSERT_TRUE(waitUntil([&] { return fixture.state->toast().has_value(); }));
    EXPECT_EQ(fixture.app.home.trashContents(), std::vector<std::string>{"com.some.app"});
    EXPECT_TRUE(fixture.cleanup().results().empty());
    EXPECT_TRUE(fixture.results().showsEmpty());
}

TEST(CleanupScreen, EmptyTrashFollowsTheMeasuredTrash) {
    ScreenFixture fixture;
    fixture.show();
    EmptyTrashButton* button = fixture.screen->introEmptyTrash();
    // Shown: measuring starts; before an answer it reads plainly and can be pressed.
    EXPECT_EQ(button->text(), QStringLiteral("Empty Trash"));
    ASSERT_TRUE(waitUntil([&] { return fixture.state->trash().has_value(); }));
    EXPECT_EQ(button->text(), QStringLiteral("Empty Trash"));
    EXPECT_FALSE(button->isEnabled());

    fixture.app.trashNewFile("old.txt", 2 * MiB, "Earlier");
    fixture.state->refreshTrash();
    ASSERT_TRUE(waitUntil([&] { return button->isEnabled(); }));
    EXPECT_TRUE(button->text().startsWith(QStringLiteral("Empty Trash · ")));
}

TEST(CleanupScreen, NothingFoundShowsTheEmptyResultAndAnIdleFooter) {
    ScreenFixture fixture;
    fixture.show();
    fixture.scanByButton();
    CleanupResults& results = fixture.results();
    EXPECT_TRUE(results.showsEmpty());
    EXPECT_EQ(results.selectionText()->text(), QStringLiteral("0 selected · 0 bytes"));
    EXPECT_FALSE(results.cleanButton()->isEnabled());
}

// A category whose folder could not be read says who can open it: the user for a folder of their
// own that its permissions keep shut, else only its owner.
TEST(CleanupScreen, AnUnreadableCategorySaysWhoCanOpenItsFolder) {
    struct Case {
        const char* name;
        bool own;
        const char* says;
    };
    const std::vector<Case> cases{
        {"the user's own folder", true, "chmod u+rwx"},
        {"another owner's folder", false, "Only the folder's owner can open it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture fixture;
        fixture.engine->shutTrash = c.own;
        fixture.show();
        fixture.scanByButton();
        fixture.cleanup().setFocusedRule("shut-trash");
        drain();
        const ItemPane* pane = fixture.results().itemPane();
        ASSERT_TRUE(pane->banner()->isVisibleTo(pane));
        const QString text = pane->banner()->textView()->text();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("owner can open")), !c.own) << text.toStdString();
    }
}

// A long list shows at once, its index made after the page and its selection counted over several
// turns; what the user does before the index arrives is counted when it does.
TEST(CleanupScreen, ALongListShowsAtOnceAndCountsWhatIsCheckedBeforeItsIndex) {
    constexpr int items = 30'000;
    struct Case {
        const char* action;
        std::function<void(ScreenFixture&)> act;
        std::size_t selected;
        QString text;
        std::optional<bool> box;
    };
    const std::vector<Case> cases{
        {"nothing", [](ScreenFixture&) {}, items / 2, "15000 selected · 15 GB", std::nullopt},
        {"unchecks the first row",
         [](ScreenFixture& fixture) {
             JunkItemTableModel* table = fixture.results().itemPane()->table()->model();
             ASSERT_TRUE(fixture.cleanup().selected().contains(table->itemAtRow(0).url));
             table->toggle(0);
         },
         items / 2 - 1, "14999 selected · 15 GB", std::nullopt},
        {"presses Check All",
         [](ScreenFixture& fixture) {
             fixture.press(fixture.results().checkAll()->checkAllButton());
         },
         items, "30000 selected · 30 GB", true},
        {"presses Uncheck All",
         [](ScreenFixture& fixture) {
             fixture.press(fixture.results().checkAll()->uncheckAllButton());
         },
         0, "0 selected · 0 bytes", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.action);
        ScreenFixture fixture;
        fixture.engine->madeUpItems = items;
        fixture.show();
        // Acts in the turn the results arrive in, right after the page is made.
        bool acted = false;
        QObject::connect(&fixture.cleanup(), &CleanupModel::phaseChanged, fixture.screen.get(),
                         [&] {
                             if (acted || !fixture.cleanup().phase().isDone()) {
                                 return;
                             }
                             acted = true;
                             CleanupResults& results = fixture.results();
                             EXPECT_EQ(fixture.screen->currentWidget(), &results);
                             EXPECT_FALSE(results.countsReady());
                             EXPECT_EQ(results.ruleList()->subtitle("made-up-caches"),
                                       QStringLiteral("30000 items"));
                             EXPECT_EQ(results.itemPane()->table()->model()->rowCount(), items);
                             each.act(fixture);
                         });
        fixture.scanByButton();
        ASSERT_TRUE(acted);
        CleanupResults& results = fixture.results();
        ASSERT_TRUE(waitUntil([&] { return results.countsReady(); }));
        drain();
        EXPECT_EQ(fixture.cleanup().selected().size(), each.selected);
        EXPECT_EQ(results.selectionText()->text(), each.text);
        EXPECT_EQ(results.ruleList()->box("made-up-caches")->state(), each.box);
        EXPECT_EQ(results.cleanButton()->isEnabled(), each.selected > 0);

        // Scanning again replaces the page while the old one still lists the new results; the
        // new page counts the safe items checked again.
        const QPointer<CleanupResults> old(&results);
        fixture.press(static_cast<QAbstractButton*>(results.scanAgainButton()));
        ASSERT_TRUE(waitUntil([&] { return fixture.cleanup().phase().isDone() && old.isNull(); }));
        ASSERT_TRUE(waitUntil([&] { return fixture.results().countsReady(); }));
        EXPECT_EQ(fixture.results().selectionText()->text(),
                  QStringLiteral("15000 selected · 15 GB"));
    }
}

} // namespace
} // namespace brimvale
