// The My Clutter model over the real finders and the real Trash of the test home: the duplicate
// preselection, the one checked set of the three tabs, pruning and the moves to the Trash.
#include "models/modules/ClutterModel.h"

#include "models/Prefs.h"

#include "app/support/FixtureHome.h"
#include "app/support/HeldClutterEngine.h"
#include "app/support/TemporarySettings.h"
#include "app/support/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brimvale {
namespace {

using namespace testsupport;
using Tab = ClutterModel::Tab;

constexpr std::int64_t MiB = 1'048'576;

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

    // A file of `size` bytes whose modification lies `daysAgo` days back.
    std::string file(const std::string& relative, std::int64_t size, int daysAgo) const {
        const std::string path = home.file(relative, size);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::days(daysAgo));
        return path;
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
            ASSERT_TRUE(waitFor(model->scanLarge()));
            break;
        case Tab::duplicates:
            ASSERT_TRUE(waitFor(model->scanDuplicates()));
            break;
        case Tab::icloud:
            ASSERT_TRUE(waitFor(model->scanICloud()));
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
    ASSERT_EQ(fixture.model->duplicates().size(), 1U);
    EXPECT_EQ(fixture.model->duplicates().front().keeper().url, files.original);
    EXPECT_EQ(fixture.model->selected(),
              (std::set<std::string>{files.copy, files.otherCopy, files.video}));
    EXPECT_EQ(fixture.model->duplicateTotal(), 4 * MiB);

    // The copy that is also a large file counts on both tabs; each tab counts only its files.
    EXPECT_EQ(Fixture::paths(fixture.model->selectedFiles(Tab::large)),
              (std::vector<std::string>{files.copy, files.video}));
    EXPECT_EQ(Fixture::paths(fixture.model->selectedFiles(Tab::duplicates)),
              (std::vector<std::string>{files.copy, files.otherCopy}));
    EXPECT_TRUE(fixture.model->selectedFiles(Tab::icloud).empty());

    // Check All never takes an original; Uncheck All takes it too.
    EXPECT_EQ(fixture.model->checkableIDs(Tab::duplicates),
              (std::vector<std::string>{files.copy, files.otherCopy}));
    EXPECT_EQ(fixture.model->allIDs(Tab::duplicates),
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
    const char* storedPath = fixture.model->duplicates().front().files.front().url.data();
    fixture.model->setSelected({});
    fixture.scan(Tab::duplicates);
    EXPECT_EQ(fixture.model->selected(), (std::set<std::string>{files.copy, files.otherCopy}));
    EXPECT_EQ(fixture.model->duplicates().front().files.front().url.data(), storedPath);
}

TEST(ClutterSelection, TheKindFilterNarrowsCheckAllButNeverWhatIsRemoved) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.scan(Tab::large);
    fixture.model->setSelected({files.copy});
    fixture.model->setKindFilter(ferrow::ClutterFile::Kind::video);
    EXPECT_EQ(Fixture::paths(fixture.model->shownLargeFiles()),
              std::vector<std::string>{files.video});
    EXPECT_EQ(fixture.model->checkableIDs(Tab::large), std::vector<std::string>{files.video});
    EXPECT_EQ(fixture.model->allIDs(Tab::large), std::vector<std::string>{files.video});
    EXPECT_EQ(Fixture::paths(fixture.model->selectedFiles(Tab::large)),
              std::vector<std::string>{files.copy});
    EXPECT_EQ(fixture.model->largeTotal(), 5 * MiB);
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
    EXPECT_TRUE(fixture.model->duplicates().empty());
    EXPECT_EQ(Fixture::paths(fixture.model->largeFiles()), std::vector<std::string>{files.video});
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{files.video});

    ASSERT_TRUE(waitFor(fixture.model->trashSelected(Tab::large)).has_value());
    EXPECT_EQ(TrashEngine::standard()->history().front().title, "My Clutter · Large & Old");
    EXPECT_TRUE(fixture.model->largeFiles().empty());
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
    EXPECT_EQ(Fixture::paths(fixture.model->largeFiles()), std::vector<std::string>{guarded});
    EXPECT_EQ(fixture.model->selected(), std::set<std::string>{guarded});
}

TEST(ClutterScan, StoppingATabEndsItsPhaseAndDropsTheLateResult) {
    Fixture fixture;
    const auto files = fixture.make();
    fixture.engine->holdDuplicates.emplace();
    const QFuture<void> scan = fixture.model->scanDuplicates();
    EXPECT_TRUE(fixture.model->duplicatePhase().isScanning());
    fixture.model->cancel(Tab::duplicates);
    EXPECT_TRUE(fixture.model->duplicatePhase().isIdle());
    fixture.engine->holdDuplicates->open();
    ASSERT_TRUE(waitFor(scan));
    EXPECT_TRUE(fixture.model->duplicatePhase().isIdle());
    EXPECT_TRUE(fixture.model->duplicates().empty());
    EXPECT_TRUE(fixture.model->selected().empty());

    // With earlier results a stop shows them again.
    fixture.engine->holdDuplicates.reset();
    fixture.scan(Tab::duplicates);
    fixture.engine->holdDuplicates.emplace();
    const QFuture<void> again = fixture.model->scanDuplicates();
    fixture.model->cancel(Tab::duplicates);
    EXPECT_TRUE(fixture.model->duplicatePhase().isDone());
    fixture.engine->holdDuplicates->open();
    ASSERT_TRUE(waitFor(again));
    EXPECT_EQ(fixture.model->duplicates().size(), 1U);
}

// This desktop has no cloud drive: the scan says what it reads, then finds nothing.
TEST(ClutterScan, TheCloudDriveScanFindsNothingWithoutAProvider) {
    Fixture fixture;
    fixture.make();
    const QFuture<void> scan = fixture.model->scanICloud();
    const Phase& phase = fixture.model->icloudPhase();
    if (phase.isScanning()) {
        const auto* scanning = std::get_if<Phase::Scanning>(&phase.state);
        ASSERT_NE(scanning, nullptr);
        ASSERT_TRUE(scanning->progress.has_value());
        EXPECT_EQ(scanning->progress->message, "Reading iCloud Drive");
    }
    ASSERT_TRUE(waitFor(scan));
    EXPECT_TRUE(fixture.model->icloudPhase().isDone());
    EXPECT_TRUE(fixture.model->icloudFiles().empty());
    EXPECT_EQ(ClutterModel::historyTitle(Tab::icloud), "My Clutter · iCloud Downloads");
}

} // namespace
} // namespace brimvale
