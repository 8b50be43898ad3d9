// Files whose names are not UTF-8, through every screen that removes files, over the real engine
// on a fixture home: scanned, checked with Check All, moved to the Trash under their own bytes,
// put back where they were, and nothing else moved. A name that a Qt string would change names
// another file, or none, once it comes back: a decoy carries that other name where the module
// would not list it.
#include "applications/AppInspector.h"
#include "applications/AppTableModel.h"
#include "applications/ApplicationsScreen.h"
#include "applications/UninstallerPane.h"
#include "cleanup/CleanupResults.h"
#include "cleanup/CleanupScreen.h"
#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterScreen.h"
#include "clutter/ClutterTable.h"
#include "clutter/DuplicatesPane.h"
#include "clutter/LargeFilesPane.h"
#include "design/chrome/SegmentedControl.h"
#include "photos/PhotoResults.h"
#include "photos/PhotosScreen.h"
#include "spacelens/ChildRow.h"
#include "spacelens/LensContent.h"
#include "spacelens/SpaceLensScreen.h"

#include "design/chrome/ModuleIntro.h"
#include "design/results/CheckAllPair.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PhotosModel.h"
#include "models/modules/SpaceLensModel.h"
#include "platform/Environment.h"

#include "WidgetProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/ApplicationsFixture.h"
#include "app/support/JunkFixture.h"
#include "app/support/Waiting.h"
#include "support/AppFixtures.h"
#include "support/GeneratedImages.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using namespace std::chrono_literals;
using ferrow::testsupport::writeFile;

// "café" in Latin-1: a name that is not UTF-8.
const std::string cafe = "caf\xE9";
// What a round trip through a Qt string makes of it: the byte read as U+FFFD, written as UTF-8.
const std::string mangled = "caf\xEF\xBF\xBD";

constexpr std::int64_t MiB = 1'048'576;

// Every file below a path (the path itself for a file) with its bytes, by relative path.
std::map<std::string, std::string> contentsOf(const std::string& path) {
    std::map<std::string, std::string> contents;
    if (fs::is_regular_file(path)) {
        contents[""] = ferrow::testsupport::readFile(path);
        return contents;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) {
            contents[fs::relative(entry.path(), path).string()] =
                ferrow::testsupport::readFile(entry.path().string());
        }
    }
    return contents;
}

void press(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void pressPrimary(PrimaryButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->capsuleRect().toRect().center());
}

// Uncheck All (when anything is checked), then Check All: the selection is Check All's own.
void checkAllOnly(CheckAllPair* checks) {
    ASSERT_NE(checks, nullptr);
    if (checks->uncheckAllButton()->isEnabled()) {
        press(checks->uncheckAllButton());
    }
    press(checks->checkAllButton());
}

// Presses the destructive button of a question box.
void confirm(QMessageBox* box) {
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no destructive button";
}

void waitForReport(const AppModel& state) {
    ASSERT_TRUE(waitUntil([&] { return state.toast().has_value(); }, 30s));
    drain();
}

// What a module's fixture made: the paths the removal must move to the Trash, the paths that
// must stay, what Check All must leave checked, and which of the removed paths go without a
// record, so that Put Back leaves them in the Trash.
struct Planted {
    std::vector<std::string> removed;
    std::vector<std::string> kept;
    std::set<std::string> checked;
    std::set<std::string> unrecorded;
};

// One module: its files, and its screen driven as a user removes them (show, scan, Check All,
// remove, answering any question with yes). The run gives what was checked when removing.
struct Module {
    const char* name;
    std::function<Planted(AppFixture&)> plant;
    std::function<std::set<std::string>(AppModel&, AppFixture&)> run;
};

// Cleanup: an old application cache whose folder and file are named in Latin-1.
Module cleanup() {
    return {
        "Cleanup",
        [](AppFixture& app) {
            const std::string cache = oldCache(app.home, cafe, 2 * MiB, cafe + ".log");
            return Planted{{cache}, {app.home.file("Documents/keep.txt", 100)}, {cache}, {}};
        },
        [](AppModel& state, AppFixture&) {
            CleanupScreen screen(state);
            screen.setConfirmHook(
                [](QWidget*, const Confirmation&, std::function<void()> yes) { yes(); });
            prepare(screen, {980, 700});
            press(screen.intro()->button());
            EXPECT_TRUE(waitUntil([&] { return state.cleanup().phase().isDone(); }, 30s));
            drain();
            checkAllOnly(screen.results()->checkAll());
            const std::set<std::string> checked = state.cleanup().selected();
            pressPrimary(screen.results()->cleanButton());
            waitForReport(state);
            return checked;
        },
    };
}

// Shows the My Clutter screen on a tab, scans it, checks all and moves them to the Trash.
template <typename Pane> std::set<std::string> clutterRun(AppModel& state, ClutterModel::Tab tab) {
    state.clutter().setTab(tab);
    ClutterScreen screen(state);
    screen.setHooks({FileActions{[](const std::string&) {}, [](const std::string&) {}},
                     [](QWidget*, std::function<void(std::vector<std::string>)>) {}});
    prepare(screen, {980, 760});
    auto* pane = dynamic_cast<Pane*>(screen.pane());
    EXPECT_NE(pane, nullptr);
    if (pane == nullptr) {
        return {};
    }
    press(pane->intro()->button());
    EXPECT_TRUE(waitUntil([&] { return state.clutter().part(tab).phase().isDone(); }, 30s));
    drain();
    EXPECT_NE(pane->results(), nullptr);
    if (pane->results() == nullptr) {
        return {};
    }
    ClutterActionBar* bar = pane->results()->actionBar();
    checkAllOnly(bar->checkAll());
    const std::set<std::string> checked = state.clutter().selected();
    pressPrimary(bar->removeButton());
    waitForReport(state);
    return checked;
}

// Large & Old: a large video in Latin-1, beside a small file under the name a Qt string would
// make of it.
Module largeAndOld() {
    return {
        "Large & Old",
        [](AppFixture& app) {
            app.prefs->set(QStringLiteral("largeFileMB"), 1);
            const std::string video = app.home.file("Movies/" + cafe + ".mov", 3 * MiB);
            return Planted{
                {video}, {app.home.file("Movies/" + mangled + ".mov", 1000)}, {video}, {}};
        },
        [](AppModel& state, AppFixture&) {
            return clutterRun<LargeFilesPane>(state, ClutterModel::Tab::large);
        },
    };
}

// Duplicates: the newer copy of a pair is named in Latin-1; the older one is kept.
Module duplicates() {
    return {
        "Duplicates",
        [](AppFixture& app) {
            const std::string original = app.home.file("Documents/report.bin", MiB + MiB / 4);
            const std::string copy = app.home.file("Desktop/" + cafe + ".bin", MiB + MiB / 4);
            fs::last_write_time(original, fs::file_time_type::clock::now() - 30 * 24h);
            return Planted{
                {copy}, {original, app.home.file("Desktop/" + mangled + ".bin", 1000)}, {copy}, {}};
        },
        [](AppModel& state, AppFixture&) {
            return clutterRun<DuplicatesPane>(state, ClutterModel::Tab::duplicates);
        },
    };
}

// Space Lens: a chosen folder holding one large file in Latin-1, and a small file under the name
// a Qt string would make of it (among the smaller items, so not listed).
Module spaceLens() {
    return {
        "Space Lens",
        [](AppFixture& app) {
            const std::string large = app.home.file("Footage/" + cafe + ".bin", 6 * MiB);
            return Planted{
                {large}, {app.home.file("Footage/" + mangled + ".bin", 10)}, {large}, {}};
        },
        [](AppModel& state, AppFixture& app) {
            SpaceLensScreen screen(
                state, SpaceLensScreen::Hooks{
                           [&](QWidget*) { return std::optional(app.home.path("Footage")); },
                           [](const std::string&) {}});
            prepare(screen, {1000, 760});
            for (QAction* action : screen.rootMenu()->actions()) {
                if (action->text() == QStringLiteral("Choose Folder…")) {
                    action->trigger();
                }
            }
            EXPECT_TRUE(waitUntil([&] { return state.lens().phase().isDone(); }, 30s));
            drain();
            prepare(screen, {1000, 760});
            EXPECT_NE(screen.content(), nullptr);
            if (screen.content() == nullptr) {
                return std::set<std::string>{};
            }
            checkAllOnly(screen.content()->checkButtons());
            const std::set<std::string> checked = state.lens().selected();
            pressPrimary(screen.content()->trashButton());
            waitForReport(state);
            return checked;
        },
    };
}

std::string pictures(const std::string& relative) {
    return ferrow::platform::Environment::current()->picturesFolder + "/" + relative;
}

void writePhoto(const std::string& relative, const QImage& image, const char* taken) {
    writeFile(pictures(relative),
              ferrow::testsupport::jpegWithExif(image, ferrow::testsupport::takenAt(taken)));
}

// Photos: a blurred shot named in Latin-1, beside a sharp one under the name a Qt string would
// make of it.
Module photos() {
    return {
        "Photos",
        [](AppFixture&) {
            using ferrow::testsupport::generatedScene;
            writePhoto("2023/" + cafe + ".jpg",
                       ferrow::testsupport::gaussianBlurred(generatedScene(3, 720, 540), 5.0),
                       "2023:06:01 12:00:00");
            writePhoto("2023/" + mangled + ".jpg", generatedScene(4, 720, 540),
                       "2023:06:01 13:00:00");
            return Planted{{pictures("2023/" + cafe + ".jpg")},
                           {pictures("2023/" + mangled + ".jpg")},
                           {"2023/" + cafe + ".jpg"},
                           {}};
        },
        [](AppModel& state, AppFixture&) {
            PhotosScreen screen(state);
            prepare(screen, {900, 760});
            press(screen.accessIntro()->button());
            EXPECT_TRUE(
                waitUntil([&] { return screen.state() == PhotosScreen::State::results; }, 60s));
            drain();
            if (screen.results() == nullptr) {
                return std::set<std::string>{};
            }
            PhotoResults& results = *screen.results();
            press(results.tabs()->segment(4)); // Blurry
            checkAllOnly(results.checkButtons());
            const std::set<std::string> checked = state.photos().selected();
            press(results.deleteButton());
            confirm(results.confirmation());
            waitForReport(state);
            return checked;
        },
    };
}

// Applications: a bundle named in Latin-1 (its name taken from the folder) with a support folder
// of that name and a cache under its identifier, uninstalled from the inspector.
Module applications() {
    return {
        "Applications",
        [](AppFixture& app) {
            const std::string bundle = app.home.path("Applications/" + cafe + ".app");
            ferrow::testsupport::makeBundle(bundle, {{"CFBundleIdentifier", "com.example.cafe"},
                                                     {"CFBundleShortVersionString", "1.0"}});
            writeFile(bundle + "/Contents/Resources/data.bin", "bundle");
            const ApplicationsFixture apps{app.home};
            const std::string support = apps.libraryFolder("Application Support/" + cafe);
            const std::string cache = apps.libraryFolder("Caches/com.example.cafe");
            return Planted{{bundle, support, cache},
                           {apps.libraryFolder("Application Support/" + mangled)},
                           {support, cache},
                           {bundle}};
        },
        [](AppModel& state, AppFixture& app) {
            EXPECT_TRUE(waitFor(state.apps().scan(), 30s));
            ApplicationsScreen screen(state);
            prepare(screen, {1000, 700});
            auto* pane = qobject_cast<UninstallerPane*>(screen.pane());
            EXPECT_NE(pane, nullptr);
            const auto row = pane->rows()->rowOf(app.home.path("Applications/" + cafe + ".app"));
            EXPECT_TRUE(row.has_value());
            if (!row) {
                return std::set<std::string>{};
            }
            pane->table()->selectRow(*row);
            EXPECT_TRUE(waitUntil([&] {
                return pane->inspector()->uninstallButton() != nullptr &&
                       !state.apps().removals().loadingLeftovers();
            }));
            drain();
            checkAllOnly(pane->inspector()->checkAllButtons());
            drain();
            const std::set<std::string> checked = state.apps().removals().leftoverSelection();
            pressPrimary(pane->inspector()->uninstallButton());
            QMessageBox* box = pane->confirmation();
            EXPECT_NE(box, nullptr);
            if (box != nullptr) {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == QStringLiteral("Move to Trash")) {
                        button->click();
                    }
                }
            }
            waitForReport(state);
            return checked;
        },
    };
}

class RawNameRemoval : public testing::TestWithParam<Module> {};

TEST_P(RawNameRemoval, MovesExactlyTheCheckedBytesToTheTrashAndPutsThemBack) {
    AppFixture app;
    const Planted planted = GetParam().plant(app);
    std::map<std::string, std::map<std::string, std::string>> before;
    std::vector<std::string> trashNames;
    for (const std::string& path : planted.removed) {
        before[path] = contentsOf(path);
        trashNames.push_back(fs::path(path).filename().string());
    }
    std::ranges::sort(trashNames);
    std::unique_ptr<AppModel> state = app.make();

    EXPECT_EQ(GetParam().run(*state, app), planted.checked);

    // Each item lies in the Trash under its own bytes, whole; the others stayed where they were.
    EXPECT_EQ(app.home.trashContents(), trashNames);
    for (const std::string& path : planted.removed) {
        EXPECT_FALSE(fs::exists(path)) << path;
        const std::string trashed =
            app.home.trashFiles() + "/" + fs::path(path).filename().string();
        if (fs::exists(trashed)) {
            EXPECT_EQ(contentsOf(trashed), before[path]) << path;
        }
    }
    for (const std::string& path : planted.kept) {
        EXPECT_TRUE(fs::exists(path)) << path;
    }

    // Put Back, where the module offers it, brings each recorded item back to its own path.
    ASSERT_TRUE(state->toast().has_value());
    if (state->toast()->offersPutBack()) {
        EXPECT_EQ(waitFor(state->putBack(*state->toast()->recordID)),
                  static_cast<int>(planted.removed.size() - planted.unrecorded.size()));
        std::vector<std::string> left;
        for (const std::string& path : planted.removed) {
            if (planted.unrecorded.contains(path)) {
                left.push_back(fs::path(path).filename().string());
                continue;
            }
            ASSERT_TRUE(fs::exists(path)) << path;
            EXPECT_EQ(contentsOf(path), before[path]) << path;
        }
        std::ranges::sort(left);
        EXPECT_EQ(app.home.trashContents(), left);
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, RawNameRemoval,
                         testing::Values(cleanup(), largeAndOld(), duplicates(), spaceLens(),
                                         photos(), applications()),
                         [](const testing::TestParamInfo<Module>& shown) {
                             std::string name;
                             for (const char c : std::string(shown.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

// Receives the addresses the desktop is asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST(RawNameActions, ShowInFolderAndOpenNameTheFileByItsBytes) {
    AppFixture app;
    app.prefs->set(QStringLiteral("largeFileMB"), 10);
    const std::string video = app.home.file("Movies/" + cafe + ".mov", 12 * MiB);
    // Too small for Large & Old: the video is its only file.
    const std::string footage = app.home.file("Footage/" + cafe + ".bin", 6 * MiB);
    std::unique_ptr<AppModel> state = app.make();

    // Space Lens: the row's Show in Folder.
    std::vector<std::string> lensRevealed;
    {
        SpaceLensScreen screen(
            *state, SpaceLensScreen::Hooks{
                        [&](QWidget*) { return std::optional(app.home.path("Footage")); },
                        [&](const std::string& path) { lensRevealed.push_back(path); }});
        prepare(screen, {1000, 760});
        for (QAction* action : screen.rootMenu()->actions()) {
            if (action->text() == QStringLiteral("Choose Folder…")) {
                action->trigger();
            }
        }
        ASSERT_TRUE(waitUntil([&] { return state->lens().phase().isDone(); }, 30s));
        drain();
        ASSERT_NE(screen.content(), nullptr);
        ASSERT_EQ(screen.content()->rows().size(), 1U);
        emit screen.content()->rows().front()->revealRequested();
    }
    EXPECT_EQ(lensRevealed, std::vector<std::string>{footage});

    // Large & Old: the row menu's Show in Folder and Open, the latter through the desktop.
    std::vector<std::string> clutterRevealed;
    OpenedUrls urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
    {
        ClutterScreen screen(*state);
        screen.setHooks(
            {FileActions{[&](const std::string& path) { clutterRevealed.push_back(path); },
                         FileActions::standard().open},
             [](QWidget*, std::function<void(std::vector<std::string>)>) {}});
        prepare(screen, {980, 760});
        auto* pane = dynamic_cast<LargeFilesPane*>(screen.pane());
        ASSERT_NE(pane, nullptr);
        press(pane->intro()->button());
        ASSERT_TRUE(waitUntil(
            [&] { return state->clutter().part(ClutterModel::Tab::large).phase().isDone(); }, 30s));
        drain();
        ASSERT_NE(pane->results(), nullptr);
        QMenu* menu = pane->results()->table()->contextMenu({0});
        for (QAction* action : menu->actions()) {
            action->trigger();
        }
        delete menu;
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(clutterRevealed, std::vector<std::string>{video});
    ASSERT_EQ(urls.opened.size(), 1);
    const QUrl& opened = urls.opened.front();
    EXPECT_EQ(opened.scheme(), QStringLiteral("file"));
    EXPECT_EQ(QByteArray::fromPercentEncoding(opened.path(QUrl::FullyEncoded).toLatin1()),
              QByteArray::fromStdString(video));
}

} // namespace
} // namespace brimvale

#include "RawNameRemovalTests.moc"
