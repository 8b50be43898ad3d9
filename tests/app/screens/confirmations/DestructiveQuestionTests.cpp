// Every question put before a destructive step, opened through its real screen over the real
// engine on a fixture home: Cancel is the default button, Return answers Cancel and leaves
// everything in place, the destructive button is painted in the discard colour and no alarm
// icon stands beside the question.
#include "applications/AppInspector.h"
#include "applications/AppTableModel.h"
#include "applications/ApplicationsScreen.h"
#include "applications/UninstallerPane.h"
#include "cleanup/CleanupResults.h"
#include "cleanup/CleanupScreen.h"
#include "cleanup/RuleList.h"
#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterScreen.h"
#include "clutter/DuplicateList.h"
#include "clutter/DuplicateListModel.h"
#include "clutter/DuplicatesPane.h"
#include "common/TriStateBox.h"
#include "design/chrome/SegmentedControl.h"
#include "performance/RunningAppsPane.h"
#include "performance/RunningAppsTable.h"
#include "photos/PhotoGroupRow.h"
#include "photos/PhotoResults.h"
#include "photos/PhotosScreen.h"
#include "spacelens/ChildRow.h"
#include "spacelens/LensContent.h"
#include "spacelens/SpaceLensScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/results/CheckAllPair.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PhotosModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "models/modules/SpaceLensModel.h"

#include "MessageBoxes.h"
#include "WidgetProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/ApplicationsFixture.h"
#include "app/support/ApplicationsTestEngine.h"
#include "app/support/PerformanceFakes.h"
#include "app/support/PictureLibrary.h"
#include "app/support/Waiting.h"
#include "support/GeneratedImages.h"

#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using ferrow::testsupport::generatedScene;

// Bytes in a mebibyte; MiB + MiB / 4 is 1,310,720 bytes.
constexpr std::int64_t MiB = 1'048'576;

// Any failed assertion returns from this helper at once, so a missing or disabled button is never
// clicked.
void press(QWidget* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void pressPrimary(PrimaryButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // Clicks the centre of the capsule the button paints rather than of its whole widget
    // rectangle.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->capsuleRect().toRect().center());
}

// A screen brought to its question: what it needs kept alive, its application state, and
// whether the destructive step is still undone.
struct Asked {
    // The scene, with its type erased: the shared pointer still runs the scene's own destructor
    // when the last Asked holding it goes.
    std::shared_ptr<void> scene;
    // Points into the scene's application state, so it is valid only while the scene is kept
    // alive.
    AppModel* state;
    // True while the destructive step has left everything in place.
    std::function<bool()> undone;

    // When the step went ahead after all, waits for its report (if it makes one), so that the
    // scene ends with nothing under way.
    void settle() const {
        // Waits up to 10 seconds for a toast; the result is ignored, so a step that makes no
        // report only costs the wait.
        if (!undone()) {
            static_cast<void>(
                QTest::qWaitFor([this] { return state->toast().has_value(); }, 10000));
        }
    }
};

struct Case {
    const char* name;
    // Builds its scene, opens the question and hands back what the checks need.
    std::function<Asked()> ask;
};

// The application state over a fixture home with the engines given.
struct Home {
    AppFixture fixture;
    // Declared after the fixture, so it is destroyed before the fixture it was made from.
    std::unique_ptr<AppModel> state;

    explicit Home(EngineServices engines = EngineServices::standard())
        : state(fixture.make(std::move(engines))) {}
    // Pending events are drained and the state is released explicitly, before the fixture's home
    // is torn down.
    ~Home() {
        drain();
        state.reset();
    }
};

// Uninstall: Editor and its cache, from the inspector.
Asked uninstall() {
    struct Scene {
        // Declared before home, so the lambda that builds home's engines already finds the engine
        // made.
        std::shared_ptr<ApplicationsTestEngine> engine = std::make_shared<ApplicationsTestEngine>();
        Home home{[this] {
            EngineServices engines = EngineServices::standard();
            engines.apps = engine;
            return engines;
        }()};
        // Made after home, since it builds its bundles inside the fixture's home.
        ApplicationsFixture apps{home.fixture.home};
        std::string editor = apps.bundle("Editor", "com.example.editor", 20000);
        std::string cache = apps.libraryFolder("Caches/com.example.editor");
        std::unique_ptr<ApplicationsScreen> screen;

        // The screen goes first, then the engine's gates are opened so any work it still holds can
        // finish.
        ~Scene() {
            screen.reset();
            engine->openGates();
        }
    };
    auto scene = std::make_shared<Scene>();
    ApplicationsModel& apps = scene->home.state->apps();
    // The scan must be done before the screen is built, so the table already lists Editor.
    EXPECT_TRUE(waitFor(apps.scan()));
    scene->screen = std::make_unique<ApplicationsScreen>(*scene->home.state);
    prepare(*scene->screen, QSize(1000, 700));
    auto* pane = qobject_cast<UninstallerPane*>(scene->screen->pane());
    EXPECT_NE(pane, nullptr);
    if (pane != nullptr) {
        pane->table()->selectRow(*pane->rows()->rowOf(scene->editor));
        // Waits until the inspector offers Uninstall and the leftovers are loaded, so the question
        // covers the cache as well.
        EXPECT_TRUE(waitUntil([&] {
            return pane->inspector()->uninstallButton() != nullptr &&
                   !apps.removals().loadingLeftovers();
        }));
        drain();
        pressPrimary(pane->inspector()->uninstallButton());
    }
    return {scene, scene->home.state.get(),
            [scene] { return fs::exists(scene->editor) && fs::exists(scene->cache); }};
}

// Shows the Photos screen with access granted and its results on the tab.
void showPhotos(PhotosScreen& screen, int tab) {
    prepare(screen, QSize(900, 760));
    press(screen.accessIntro()->button());
    // Granting access starts a scan; up to 60 seconds are allowed for the results to show before
    // the tab is chosen.
    ASSERT_TRUE(waitUntil([&] { return screen.state() == PhotosScreen::State::results; }, 60s));
    drain();
    press(screen.results()->tabs()->segment(tab));
}

struct PhotosScene {
    Home home;
    std::unique_ptr<PhotosScreen> screen;

    // The screen is destroyed before the home whose state it shows.
    ~PhotosScene() { screen.reset(); }
};

// Photo deletion: the one blurry photo, marked by Check All.
Asked photoDeletion() {
    auto scene = std::make_shared<PhotosScene>();
    // The blurred and the sharp photo are dated an hour apart.
    writePhoto("2023/blurred.jpg",
               ferrow::testsupport::gaussianBlurred(generatedScene(3, 720, 540), 5),
               "2023:06:01 12:00:00");
    writePhoto("2023/sharp.jpg", generatedScene(4, 720, 540), "2023:06:01 13:00:00");
    scene->screen = std::make_unique<PhotosScreen>(*scene->home.state);
    // On tab 4, Check All marks only the blurred photo.
    showPhotos(*scene->screen, 4);
    PhotoResults& results = *scene->screen->results();
    press(results.checkButtons()->checkAllButton());
    press(results.deleteButton());
    return {scene, scene->home.state.get(),
            [] { return fs::exists(pictures("2023/blurred.jpg")); }};
}

// Photos, the last copy: both copies of one photo marked.
Asked photoLastCopy() {
    auto scene = std::make_shared<PhotosScene>();
    writePhoto("2023/sunset.jpg", generatedScene(5, 640, 480), "2023:07:01 20:00:00");
    // The same generated picture with the same date is written twice, so the scan takes the two
    // files for one photo in a single group.
    writePhoto("Backup/sunset.jpg", generatedScene(5, 640, 480), "2023:07:01 20:00:00");
    scene->screen = std::make_unique<PhotosScreen>(*scene->home.state);
    showPhotos(*scene->screen, 1);
    PhotoResults& results = *scene->screen->results();
    EXPECT_EQ(results.rows().size(), 1U);
    for (PhotoGroupRow* row : results.rows()) {
        for (PhotoSetCell* cell : row->cells()) {
            // Only unmarked cells are pressed, since pressing a marked one would unmark it; both
            // copies end marked.
            if (!cell->isMarked()) {
                press(cell);
            }
        }
    }
    press(results.deleteButton());
    return {scene, scene->home.state.get(), [] {
                return fs::exists(pictures("2023/sunset.jpg")) &&
                       fs::exists(pictures("Backup/sunset.jpg"));
            }};
}

// Duplicates, the last copy: the original ticked beside its copy.
Asked duplicateLastCopy() {
    struct Scene {
        Home home;
        // The two files are the same size, so the scan pairs them as duplicates.
        std::string original = home.fixture.home.file("Documents/report.bin", MiB + MiB / 4);
        std::string copy = home.fixture.home.file("Desktop/report.bin", MiB + MiB / 4);
        std::unique_ptr<ClutterScreen> screen;

        ~Scene() { screen.reset(); }
    };
    auto scene = std::make_shared<Scene>();
    // Ages the original by 30 days, so the two copies differ in modification time.
    fs::last_write_time(scene->original, fs::file_time_type::clock::now() - std::chrono::days(30));
    ClutterModel& clutter = scene->home.state->clutter();
    clutter.setTab(ClutterModel::Tab::duplicates);
    scene->screen = std::make_unique<ClutterScreen>(*scene->home.state);
    // Hooks that do nothing, so no file action or folder picker reaches the desktop.
    scene->screen->setHooks({FileActions{[](const std::string&) {}, [](const std::string&) {}},
                             [](QWidget*, std::function<void(std::vector<std::string>)>) {}});
    prepare(*scene->screen, {980, 760});
    auto* pane = dynamic_cast<DuplicatesPane*>(scene->screen->pane());
    EXPECT_NE(pane, nullptr);
    if (pane != nullptr) {
        press(pane->intro()->button());
        EXPECT_TRUE(waitUntil([&] { return clutter.duplicates().phase().isDone(); }));
        drain();
        DuplicateList* list = pane->results()->list();
        // Ticking the original's box must select both files, which makes the removal the last
        // copy.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->checkBoxArea(list->listModel()->rowOf(scene->original)).center());
        EXPECT_EQ(clutter.selected(), (std::set<std::string>{scene->original, scene->copy}));
        pressPrimary(pane->results()->actionBar()->removeButton());
    }
    return {scene, scene->home.state.get(),
            [scene] { return fs::exists(scene->original) && fs::exists(scene->copy); }};
}

// Space Lens: a folder directly inside the home folder, from the map of the home.
Asked spaceLensFolder() {
    struct Scene {
        Home home;
        std::string footage = home.fixture.home.path("Footage");
        std::string trip = home.fixture.home.file("Footage/trip.bin", 6 * MiB);
        std::unique_ptr<SpaceLensScreen> screen;

        ~Scene() { screen.reset(); }
    };
    auto scene = std::make_shared<Scene>();
    scene->screen = std::make_unique<SpaceLensScreen>(
        *scene->home.state,
        SpaceLensScreen::Hooks{[](QWidget*) { return std::optional<std::string>(); },
                               [](const std::string&) {}});
    prepare(*scene->screen, {1000, 760});
    press(scene->screen->intro()->button());
    EXPECT_TRUE(waitUntil([&] { return scene->home.state->lens().phase().isDone(); }));
    drain();
    // Laid out again once the map of the home is shown.
    prepare(*scene->screen, {1000, 760});
    // The Footage folder is selected directly, not through the map.
    scene->home.state->lens().setSelected({scene->footage});
    pressPrimary(scene->screen->content()->trashButton());
    // Undone while the file inside Footage still exists.
    return {scene, scene->home.state.get(), [scene] { return fs::exists(scene->trip); }};
}

// Cleanup: the Trash's items checked beside the rest, which are deleted for good.
Asked cleanupWithTrashItems() {
    struct Scene {
        Home home;
        // Put in the Trash before the scan, so the Cleanup results list it.
        ferrow::CleanOutcome trashed =
            home.fixture.trashNewFile("old-notes.txt", 2 * MiB, "Earlier");
        std::unique_ptr<CleanupScreen> screen;

        ~Scene() { screen.reset(); }
    };
    auto scene = std::make_shared<Scene>();
    EXPECT_EQ(scene->trashed.removedCount, 1);
    scene->screen = std::make_unique<CleanupScreen>(*scene->home.state);
    prepare(*scene->screen, {980, 700});
    press(scene->screen->intro()->button());
    EXPECT_TRUE(waitUntil([&] { return scene->home.state->cleanup().phase().isDone(); }));
    drain();
    // Checks the Trash's rule beside the rules already checked.
    press(scene->screen->results()->ruleList()->box("trash"));
    pressPrimary(scene->screen->results()->cleanButton());
    return {scene, scene->home.state.get(), [scene] {
                // Undone while the Trash holds exactly that one file.
                return scene->home.fixture.home.trashContents() ==
                       std::vector<std::string>{"old-notes.txt"};
            }};
}

// Force Quit: a running application from the table's menu.
Asked forceQuit() {
    struct Scene {
        std::shared_ptr<ScriptedSystem> system = std::make_shared<ScriptedSystem>();
        // The scripted system lists one application before the engines are built; it is declared
        // before home so the lambda can reach it.
        Home home{[this] {
            ferrow::RunningAppStat editor;
            editor.pid = 2;
            editor.name = "Editor";
            editor.memory = 900;
            editor.processCount = 1;
            system->shared->apps = {editor};
            EngineServices engines = EngineServices::standard();
            engines.system = system;
            return engines;
        }()};
        std::unique_ptr<RunningAppsPane> pane;
        std::unique_ptr<QMenu> menu;

        // The menu is destroyed before the pane it was made for.
        ~Scene() {
            menu.reset();
            pane.reset();
        }
    };
    auto scene = std::make_shared<Scene>();
    scene->pane = std::make_unique<RunningAppsPane>(scene->home.state->runningApps());
    prepare(*scene->pane, {760, 520});
    EXPECT_TRUE(waitUntil([&] { return scene->pane->rows()->rowCount() == 1; }));
    const QPoint row = scene->pane->table()->visualRect(scene->pane->rows()->index(0, 0)).center();
    // Opens the context menu at the centre of the first row.
    scene->menu = scene->pane->contextMenu(row);
    EXPECT_NE(scene->menu, nullptr);
    if (scene->menu != nullptr) {
        // Triggers the menu's second action.
        scene->menu->actions().at(1)->trigger();
    }
    return {scene, scene->home.state.get(), [scene] {
                // The recorded quits are read under the scripted system's own mutex.
                const std::lock_guard lock(scene->system->shared->mutex);
                return scene->system->shared->quits.empty();
            }};
}

const Case cases[] = {
    {"uninstall", uninstall},
    {"photo deletion", photoDeletion},
    {"last copy of a photo", photoLastCopy},
    {"last copy of a duplicate", duplicateLastCopy},
    {"folder of the home folder", spaceLensFolder},
    {"cleanup with the Trash's items", cleanupWithTrashItems},
    {"force quit", forceQuit},
};

// For each case the question must be open with Cancel as its default button; Return then closes
// it, leaves no other box open and leaves the step undone. A case that asks nothing is recorded as
// a failure and settled, so the remaining cases still run.
TEST(DestructiveQuestions, CancelIsTheDefaultAndReturnLeavesEverythingInPlace) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Asked asked = c.ask();
        QMessageBox* box = shownMessageBox();
        if (box == nullptr) {
            ADD_FAILURE() << "no question was asked";
            asked.settle();
            continue;
        }
        QAbstractButton* cancel = box->button(QMessageBox::Cancel);
        EXPECT_NE(cancel, nullptr);
        EXPECT_EQ(box->defaultButton(), cancel);

        // Guarded pointer, since answering may delete the box.
        const QPointer<QMessageBox> shown(box);
        pressReturn(*box);
        drain();
        EXPECT_TRUE(shown.isNull() || !shown->isVisible());
        EXPECT_EQ(shownMessageBox(), nullptr);
        EXPECT_TRUE(asked.undone());
        asked.settle();
    }
}

// Neither the Warning nor the Critical icon may be set, and the destructive button must be a
// PrimaryButton in its destructive mode; Cancel then ends the question so nothing is done.
TEST(DestructiveQuestions, TheDestructiveButtonIsRedAndNoAlarmStandsBesideCancel) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Asked asked = c.ask();
        QMessageBox* box = shownMessageBox();
        if (box == nullptr) {
            ADD_FAILURE() << "no question was asked";
            asked.settle();
            continue;
        }
        EXPECT_NE(box->icon(), QMessageBox::Warning);
        EXPECT_NE(box->icon(), QMessageBox::Critical);
        QAbstractButton* destructive = destructiveButton(*box);
        EXPECT_NE(destructive, nullptr);
        if (destructive != nullptr) {
            const auto* red = qobject_cast<const PrimaryButton*>(destructive);
            EXPECT_TRUE(red != nullptr && red->isDestructive());
        }
        box->button(QMessageBox::Cancel)->click();
        drain();
        EXPECT_TRUE(asked.undone());
        asked.settle();
    }
}

} // namespace
} // namespace brimvale
