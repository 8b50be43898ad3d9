// The My Clutter model over the real finders and the real Trash of the test home: the duplicate
// preselection, the one checked set of the three tabs, pruning, the moves to the Trash and what
// comes back from it.
#include "models/modules/ClutterModel.h"

#include "models/AppModel.h"
#include "models/Prefs.h"

#include "app/support/AppFixture.h"
#include "app/support/FixtureHome.h"
#include "app/support/HeldClutterEngine.h"
#include "app/support/HeldRemovals.h"
#include "app/support/TemporarySettings.h"
#include "app/support/Waiting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace brimvale {
namespace {

using namespace testsupport;
using Tab = ClutterModel::Tab;

constexpr std::int64_t MiB = 1'048'576;

// A file of `size` bytes in the home whose modification lies `daysAgo` days back.
std::string agedFile(const FixtureHome& home, const std::string& relative, std::int64_t size,
                     int daysAgo) {
    const std::string path = home.file(relative, size);
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::days(daysAgo));
    return path;
}

struct Fixture {
    FixtureHome home;
    TemporarySettings settings;
    std::unique_ptr<Prefs> prefs = settings.prefs();
    std::shared_ptr<HeldClutterEngine> engine = std::make_shared<HeldClutterEngine>();
    std::unique_ptr<ClutterModel> model;

    Fixture() {
        EngineServices services = EngineServices::standard();
        services.clutter = engine;
        model = std::make_unique<ClutterModel>(services, *prefs);
    }

    std::string file(const std::string& relative, std::int64_t size, int daysAgo) const {
        return agedFile(home, relative, size, daysAgo);
    }
    static ferrow::ClutterFile listed(const std::string& path, std::int64_t size) {
        return {.url = path, .size = size, .modified = {}, .accessed = {}};
    }
    // Three identical copies (the first one oldest) and a large video of another size.
    struct Files {
        std::string original, copy, otherCopy, video;
    };
    Files make() {
        Files files{file("Documents/report.bin", 2 * MiB, 30),
                    file("Desktop/report.bin", 2 * MiB, 3),
                    file("Downloads/report.bin", 2 * MiB, 1), file("Movies/trip.mov", 3 * MiB, 9)};
        engine->extraLarge = {listed(files.copy, 2 * MiB), listed(files.video, 3 * MiB)};
        return files;
    }
    void scan(Tab tab) {
        switch (tab) {
        case Tab::large:
            ASSERT_TRUE(waitFor(model->largeFiles().scan()));
            break;
        case Tab::duplicates:
            ASSERT_TRUE(waitFor(model->duplicates().scan()));
            break;
        case Tab::icloud:
            ASSERT_TRUE(waitFor(model->cloudFiles().scan()));
            break;
        }
    }
    static std::vector<std::string> paths(const std::vector<ferrow::ClutterFile>& files) {
        std::vector<std::string> result;
        for (const auto& each : files) {
            result.push_back(each.url);
        }
        return result;
    }
};

TEST(ClutterSelection, DuplicateCopiesButTheOriginalAreCheckedAndOneSetServesEveryTab) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.scan(Tab::large);
    EXPECT_TRUE(fixture.model->selected().empty()); // the large-file scan checks nothing

    // The user checks the video; the duplicate scan adds the extra copies and keeps that check.
    fixture.model->setSelected({files.video});
    fixture.scan(Tab::duplicates);
    ASSERT_EQ(fixture.model->duplicates().sets().size(), 1U);
    EXPECT_EQ(fixture.model->duplicates().sets().front().keeper().url, files.original);
    EXPECT_EQ(fixture.model->selected(),
              (std::set<std::string>{files.copy, files.otherCopy, files.video}));
    EXPECT_EQ(fixture.model->duplicates().total(), 4 * MiB);

    // The copy that is also a large file counts on both tabs; each tab counts only its files.
    EXPECT_EQ(Fixture::paths(fixture.model->selectedFiles(Tab::large)),
              (std::vector<std::string>{files.copy, files.video}));
    EXPECT_EQ(Fixture::paths(fixture.model->selectedFiles(Tab::duplicates)),
              (std::vector<std::string>{files.copy, files.otherCopy}));
    EXPECT_TRUE(fixture.model->selectedFiles(Tab::icloud).empty());

    // Check All never takes an original; Uncheck All takes it too.
    EXPECT_EQ(fixture.model->duplicates().checkableIDs(),
              (std::vector<std::string>{files.copy, files.otherCopy}));
    EXPECT_EQ(fixture.model->duplicates().allIDs(),
              (std::vector<std::string>{files.original, files.copy, files.otherCopy}));

    // One file is checked or unchecked in place; a repeat notifies nobody.
    int notified = 0;
    QObject::connect(fixture.model.get(), &ClutterModel::selectedChanged, [&] { ++notified; });
    fixture.model->setChecked(files.original, true);
    fixture.model->setChecked(files.original, true);
    fixture.model->setChecked(files.copy, false);
    fixture.model->setChecked(files.copy, false);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(fixture.model->selected(),
              (std::set<std::string>{files.original, files.otherCopy, files.video}));

    // Unchecked copies are checked again by the next scan. Its equal result leaves the stored
    // sets as they were: the screens view their paths in place.
    const char* storedPath = fixture.model->duplicates().sets().front().files.front().url.data();
    fixture.model->setSelected({});
    fixture.scan(Tab::duplicates);
    EXPECT_EQ(fixture.model->selected(), (std::set<std::string>{files.copy, files.otherCopy}));
    EXPECT_EQ(fixture.model->duplicates().sets().front().files.front().url.data(), storedPath);
}

TEST(ClutterSelection, TheKindFilterNarrowsCheckAllButNeverWhatIsRemoved) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.scan(Tab::large);
    fixture.model->setSelected({files.copy});
    fixture.model->largeFiles().setKindFilter(ferrow::ClutterFile::Kind::video);
    EXPECT_EQ(Fixture::paths(fixture.model->largeFiles().shownFiles()),
              std::vector<std::string>{files.video});
    EXPECT_EQ(fixture.model->largeFiles().checkableIDs(), std::vector<std::string>{files.video});
    EXPECT_EQ(fixture.model->largeFiles().allIDs(), std::vector<std::string>{files.video});
    EXPECT_EQ(Fixture::paths(fixture.model->selectedFiles(Tab::large)),
              std::vector<std::string>{files.copy});
    EXPECT_EQ(fixture.model->largeFiles().total(), 5 * MiB);
}

// Whenever a list changes, checks of files no list holds any more are dropped.
TEST(ClutterSelection, ChecksOfFilesNoLongerFoundAreDropped) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.scan(Tab::large);
    fixture.scan(Tab::duplicates);
    fixture.model->setSelected({files.copy, files.otherCopy, files.video});

    // The other copy vanishes behind the model's back and the large list forgets the video.
    std::filesystem::remove(files.otherCopy);
    fixture.engine->extraLarge = {Fixture::listed(files.copy, 2 * MiB)};
    fixture.scan(Tab::duplicates);
    EXPECT_EQ(fixture.model->selected(), (std::set<std::string>{files.copy, files.video}));
    fixture.scan(Tab::large);
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{files.copy});
}

TEST(ClutterSelection, ChecksMadeBeforeAnyResultsAreDroppedByTheFirstResults) {
    Fixture fixture;
    fixture.model->setSelected({"/nowhere"});
    fixture.scan(Tab::icloud);
    EXPECT_TRUE(fixture.model->selected().empty());
}

TEST(ClutterTrash, MovesTheTabsCheckedFilesUnderItsTitleAndDropsThemEverywhere) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.scan(Tab::large);
    fixture.scan(Tab::duplicates);
    // The video stays checked on the Large & Old tab; the Duplicates move leaves it alone.
    fixture.model->setSelected({files.copy, files.otherCopy, files.video});

    const auto outcome = waitFor(fixture.model->trashSelected(Tab::duplicates));
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->removedCount, 2);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_FALSE(fixture.model->isRemoving());
    EXPECT_TRUE(std::filesystem::exists(files.original));
    EXPECT_TRUE(std::filesystem::exists(files.video));
    EXPECT_EQ(fixture.home.trashContents().size(), 2U);
    const auto history = TrashEngine::standard()->history();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().title, "My Clutter · Duplicates");

    // The set left with its original alone leaves the list; the copy leaves the large list too.
    EXPECT_TRUE(fixture.model->duplicates().sets().empty());
    EXPECT_EQ(Fixture::paths(fixture.model->largeFiles().files()),
              std::vector<std::string>{files.video});
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{files.video});

    ASSERT_TRUE(waitFor(fixture.model->trashSelected(Tab::large)).has_value());
    EXPECT_EQ(TrashEngine::standard()->history().front().title, "My Clutter · Large & Old");
    EXPECT_TRUE(fixture.model->largeFiles().files().empty());
    EXPECT_TRUE(fixture.model->selected().empty());
}

TEST(ClutterTrash, AFileTheGateRefusesStaysListedAndChecked) {
    Fixture fixture;
    const std::string guarded = fixture.home.file(".ssh/id_backup", 4 * MiB);
    fixture.engine->extraLarge = {Fixture::listed(guarded, 4 * MiB)};
    fixture.scan(Tab::large);
    fixture.model->setSelected({guarded});
    const auto outcome = waitFor(fixture.model->trashSelected(Tab::large));
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->removedCount, 0);
    EXPECT_EQ(outcome->failures.size(), 1U);
    EXPECT_TRUE(std::filesystem::exists(guarded));
    EXPECT_EQ(Fixture::paths(fixture.model->largeFiles().files()),
              std::vector<std::string>{guarded});
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{guarded});
}

TEST(ClutterScan, StoppingATabEndsItsPhaseAndDropsTheLateResult) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.engine->holdDuplicates.emplace();
    const QFuture<void> scan = fixture.model->duplicates().scan();
    EXPECT_TRUE(fixture.model->duplicates().phase().isScanning());
    fixture.model->duplicates().cancel();
    EXPECT_TRUE(fixture.model->duplicates().phase().isIdle());
    fixture.engine->holdDuplicates->open();
    ASSERT_TRUE(waitFor(scan));
    EXPECT_TRUE(fixture.model->duplicates().phase().isIdle());
    EXPECT_TRUE(fixture.model->duplicates().sets().empty());
    EXPECT_TRUE(fixture.model->selected().empty());

    // With earlier results a stop shows them again.
    fixture.engine->holdDuplicates.reset();
    fixture.scan(Tab::duplicates);
    fixture.engine->holdDuplicates.emplace();
    const QFuture<void> again = fixture.model->duplicates().scan();
    fixture.model->duplicates().cancel();
    EXPECT_TRUE(fixture.model->duplicates().phase().isDone());
    fixture.engine->holdDuplicates->open();
    ASSERT_TRUE(waitFor(again));
    EXPECT_EQ(fixture.model->duplicates().sets().size(), 1U);
}

// Each tab keeps its own phase, list and unreadable folders: another tab's scan, stop or results
// leave them as they were and tell nobody watching this tab.
TEST(ClutterScan, ATabsScanAndStopLeaveTheOtherTabsAlone) {
    Fixture fixture;
    const auto files = fixture.make();
    const ferrow::UnreadableFolder locked{fixture.home.path("Private"), "owned by root"};
    fixture.engine->extraUnreadable = {locked};
    fixture.scan(Tab::large);
    ClutterLargeFiles& large = fixture.model->largeFiles();
    const std::vector<std::string> listed = Fixture::paths(large.files());
    ASSERT_EQ(listed, (std::vector<std::string>{files.copy, files.video}));
    ASSERT_EQ(large.unreadable(), std::vector<ferrow::UnreadableFolder>{locked});
    QSignalSpy largePhases(&large, &ClutterLargeFiles::phaseChanged);
    QSignalSpy largeLists(&large, &ClutterLargeFiles::listChanged);
    QSignalSpy largeUnreadable(&large, &ClutterLargeFiles::unreadableChanged);
    QSignalSpy cloudPhases(&fixture.model->cloudFiles(), &ClutterCloudFiles::phaseChanged);

    // A duplicate scan stopped while it waits, then one run to its end with other unreadable
    // folders.
    fixture.engine->holdDuplicates.emplace();
    const QFuture<void> stopped = fixture.model->duplicates().scan();
    fixture.model->duplicates().cancel();
    fixture.engine->holdDuplicates->open();
    ASSERT_TRUE(waitFor(stopped));
    fixture.engine->holdDuplicates.reset();
    fixture.engine->extraUnreadable = {};
    fixture.scan(Tab::duplicates);
    drain();

    ASSERT_EQ(fixture.model->duplicates().sets().size(), 1U);
    EXPECT_TRUE(fixture.model->duplicates().unreadable().empty());
    EXPECT_TRUE(large.phase().isDone());
    EXPECT_EQ(Fixture::paths(large.files()), listed);
    EXPECT_EQ(large.unreadable(), std::vector<ferrow::UnreadableFolder>{locked});
    EXPECT_EQ(largePhases.count(), 0);
    EXPECT_EQ(largeLists.count(), 0);
    EXPECT_EQ(largeUnreadable.count(), 0);
    EXPECT_TRUE(fixture.model->cloudFiles().phase().isIdle());
    EXPECT_EQ(cloudPhases.count(), 0);

    // Stopping the Large & Old tab, with nothing under way, keeps its results and leaves the
    // duplicates as found.
    large.cancel();
    EXPECT_TRUE(large.phase().isDone());
    EXPECT_TRUE(fixture.model->duplicates().phase().isDone());
    EXPECT_EQ(fixture.model->duplicates().sets().size(), 1U);
}

// This desktop has no cloud drive: the scan says what it reads, then finds nothing.
TEST(ClutterScan, TheCloudDriveScanFindsNothingWithoutAProvider) {
    Fixture fixture;
    fixture.make();
    const QFuture<void> scan = fixture.model->cloudFiles().scan();
    const Phase& phase = fixture.model->cloudFiles().phase();
    if (phase.isScanning()) {
        const auto* scanning = std::get_if<Phase::Scanning>(&phase.state);
        ASSERT_NE(scanning, nullptr);
        ASSERT_TRUE(scanning->progress.has_value());
        EXPECT_EQ(scanning->progress->message, "Reading iCloud Drive");
    }
    ASSERT_TRUE(waitFor(scan));
    EXPECT_TRUE(fixture.model->cloudFiles().phase().isDone());
    EXPECT_TRUE(fixture.model->cloudFiles().files().empty());
    EXPECT_EQ(ClutterModel::historyTitle(Tab::icloud), "My Clutter · iCloud Downloads");
}

// The application state over the test home with the held finders, so that a Put Back reaches the
// model as in the application. Files from 2 MB on are large: the real finder lists the files made
// here, and nothing lists a file that is not on the disk.
struct PutBackFixture {
    AppFixture fixture;
    std::shared_ptr<HeldClutterEngine> engine = std::make_shared<HeldClutterEngine>();
    std::unique_ptr<AppModel> app;

    explicit PutBackFixture(std::shared_ptr<TrashEngine> trash = nullptr) {
        fixture.prefs->set(QStringLiteral("largeFileMB"), 2);
        EngineServices services = EngineServices::standard();
        services.clutter = engine;
        if (trash) {
            services.trash = std::move(trash);
        }
        app = fixture.make(services);
    }
    ClutterModel& model() const { return app->clutter(); }

    // Three identical copies (the first one oldest) and a video of another size, all large.
    struct Files {
        std::string original, copy, otherCopy, video;
    };
    Files make() const {
        const FixtureHome& home = fixture.home;
        return {agedFile(home, "Documents/report.bin", 2 * MiB, 30),
                agedFile(home, "Desktop/report.bin", 2 * MiB, 3),
                agedFile(home, "Downloads/report.bin", 2 * MiB, 1),
                agedFile(home, "Movies/trip.mov", 3 * MiB, 9)};
    }
    void scan() const {
        ASSERT_TRUE(waitFor(model().largeFiles().scan()));
        ASSERT_TRUE(waitFor(model().duplicates().scan()));
    }
    std::set<std::string> large() const {
        std::set<std::string> paths;
        for (const auto& file : model().largeFiles().files()) {
            paths.insert(file.url);
        }
        return paths;
    }
    // The paths of the one duplicate set, in its order; none without exactly one set.
    std::vector<std::string> duplicateSet() const {
        const auto& sets = model().duplicates().sets();
        return sets.size() == 1 ? Fixture::paths(sets.front().files) : std::vector<std::string>{};
    }
    static ferrow::CleanRecord::Entry restored(const std::string& path) {
        return {.original = path, .trashed = std::nullopt, .size = 2 * MiB};
    }
};

// What a Put Back restores shows again on both tabs without a scan phase, unchecked although
// the duplicate scan checks every extra copy; what the user checked or unchecked stays so.
TEST(ClutterPutBack, RestoredFilesAreListedAgainUncheckedAndTheChecksStay) {
    PutBackFixture fixture;
    const auto files = fixture.make();
    fixture.scan();
    ClutterModel& model = fixture.model();
    model.setChecked(files.otherCopy, false);
    model.setChecked(files.video, true);
    ASSERT_EQ(model.selected(), (std::set<std::string>{files.copy, files.video}));
    const auto outcome = waitFor(model.trashSelected(ClutterModel::Tab::duplicates));
    ASSERT_TRUE(outcome && outcome->recordID);
    ASSERT_EQ(fixture.large(),
              (std::set<std::string>{files.original, files.otherCopy, files.video}));
    ASSERT_EQ(fixture.duplicateSet(), (std::vector<std::string>{files.original, files.otherCopy}));

    QSignalSpy largePhases(&model.largeFiles(), &ClutterLargeFiles::phaseChanged);
    QSignalSpy duplicatePhases(&model.duplicates(), &ClutterDuplicates::phaseChanged);
    ASSERT_EQ(waitFor(fixture.app->putBack(QString::fromStdString(*outcome->recordID))), 1);
    ASSERT_TRUE(waitUntil([&] {
        return fixture.large().contains(files.copy) && fixture.duplicateSet().size() == 3;
    }));
    EXPECT_EQ(fixture.large(),
              (std::set<std::string>{files.original, files.copy, files.otherCopy, files.video}));
    EXPECT_EQ(fixture.duplicateSet(),
              (std::vector<std::string>{files.original, files.copy, files.otherCopy}));
    EXPECT_EQ(model.selected(), std::set<std::string>{files.video});
    drain();
    EXPECT_EQ(largePhases.count(), 0);
    EXPECT_EQ(duplicatePhases.count(), 0);
    EXPECT_TRUE(model.largeFiles().phase().isDone());
    EXPECT_TRUE(model.duplicates().phase().isDone());
}

// A file checked here that another module moved to the Trash (the lists still showed it) comes
// back unchecked.
TEST(ClutterPutBack, AFileCheckedHereComesBackUncheckedFromAnotherModulesRemoval) {
    PutBackFixture fixture;
    const auto files = fixture.make();
    fixture.scan();
    ClutterModel& model = fixture.model();
    model.setSelected({files.otherCopy, files.video});
    const auto outcome = TrashEngine::standard()->trash({{files.video, 3 * MiB}}, "Space Lens");
    ASSERT_TRUE(outcome.recordID);
    ASSERT_EQ(waitFor(fixture.app->putBack(QString::fromStdString(*outcome.recordID))), 1);
    ASSERT_TRUE(waitUntil([&] { return !model.selected().contains(files.video); }));
    EXPECT_EQ(model.selected(), std::set<std::string>{files.otherCopy});
    EXPECT_TRUE(fixture.large().contains(files.video));
}

// A look for restored files that is still reading when a scan of its tab or a removal starts
// gives way: its answer, read from the disk as it was, is dropped.
struct MeanwhileCase {
    const char* name;
    std::function<void(ClutterModel&, const PutBackFixture::Files&)> start;

    friend void PrintTo(const MeanwhileCase& meanwhile, std::ostream* out) {
        *out << meanwhile.name;
    }
};

class ClutterPutBackMeanwhile : public testing::TestWithParam<MeanwhileCase> {};

TEST_P(ClutterPutBackMeanwhile, WhatStartedMeanwhileWins) {
    PutBackFixture fixture;
    const auto files = fixture.make();
    fixture.scan();
    ClutterModel& model = fixture.model();
    const std::set<std::string> readByTheLook{files.original, files.copy, files.otherCopy,
                                              files.video};

    const Gate held = fixture.engine->holdLarge.close();
    const int read = fixture.engine->largeScansRead;
    const QFuture<void> looking = model.bringBack({PutBackFixture::restored(files.copy)});
    ASSERT_TRUE(waitUntil([&] { return fixture.engine->largeScansRead == read + 1; }));
    fixture.engine->holdLarge.pass();
    const std::string late = fixture.fixture.home.file("Music/late.wav", 3 * MiB);
    GetParam().start(model, files);
    const std::set<std::string> left = fixture.large();
    ASSERT_NE(left, readByTheLook);

    held.open();
    ASSERT_TRUE(waitFor(looking));
    drain();
    EXPECT_EQ(fixture.large(), left);
}

const MeanwhileCase meanwhileCases[] = {
    {"ScanOfTheTab",
     [](ClutterModel& model, const PutBackFixture::Files&) {
         ASSERT_TRUE(waitFor(model.largeFiles().scan()));
     }},
    {"Removal",
     [](ClutterModel& model, const PutBackFixture::Files& files) {
         model.setSelected({files.video});
         ASSERT_TRUE(waitFor(model.trashSelected(ClutterModel::Tab::large)));
     }},
};

INSTANTIATE_TEST_SUITE_P(Started, ClutterPutBackMeanwhile, testing::ValuesIn(meanwhileCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Nothing is read again without results to update, for an item outside the folders searched, or
// while a removal runs (whose end updates the lists); after it, a put back is looked for again.
TEST(ClutterPutBack, NothingIsReadAgainWhenNoListCouldChange) {
    const auto trash = std::make_shared<HeldTrashRemovals>();
    PutBackFixture fixture(trash);
    const auto files = fixture.make();
    ClutterModel& model = fixture.model();
    const auto bringBack = [&model](const std::string& path) {
        return model.bringBack({PutBackFixture::restored(path)});
    };
    EXPECT_TRUE(bringBack(files.copy).isFinished());
    fixture.scan();
    EXPECT_TRUE(bringBack("/srv/shared/report.bin").isFinished());

    model.setSelected({files.video});
    const auto removal = model.trashSelected(ClutterModel::Tab::large);
    ASSERT_TRUE(trash->entered.wait());
    EXPECT_TRUE(bringBack(files.copy).isFinished());
    trash->release.open();
    ASSERT_TRUE(waitFor(removal));

    const QFuture<void> looking = bringBack(files.copy);
    EXPECT_FALSE(looking.isFinished());
    ASSERT_TRUE(waitFor(looking));
    // The scans of the tabs and the one look after the removal.
    EXPECT_EQ(fixture.engine->largeScansRead, 2);
    EXPECT_EQ(fixture.engine->duplicateScansEnded, 2);
}

} // namespace
} // namespace brimvale
