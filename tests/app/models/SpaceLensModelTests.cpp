// The Space Lens model over the real folder-size walk and the real removal gate, on a fixture
// home: building, failing, stopping, navigating and moving checked nodes to the Trash.
#include "models/modules/SpaceLensModel.h"

#include "models/AppModel.h"

#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/Waiting.h"

#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <set>

namespace brimvale {
namespace {

using namespace testsupport;
using NodePtr = SpaceLensModel::NodePtr;

constexpr std::int64_t MiB = 1'048'576;

// The real walk; a build may be held after the walk answered, until the test lets it go.
class HeldLensEngine final : public LensEngine {
public:
    struct Hold {
        Gate answered;
        Gate release;
    };

    explicit HeldLensEngine(std::vector<std::optional<Hold>> holds = {})
        : holds_(std::move(holds)) {}

    NodePtr scan(const std::string& root, std::int64_t keepThreshold, int maxChildren,
                 const ferrow::ProgressHandler& progress, std::stop_token stop) override {
        const std::size_t call = calls_++;
        // The hold comes first, so a build stopped while held still gets its full answer.
        auto tree = real_->scan(root, keepThreshold, maxChildren, progress, {});
        if (call < holds_.size() && holds_[call]) {
            holds_[call]->answered.open();
            holds_[call]->release.wait();
        }
        (void)stop;
        return tree;
    }
    std::string homeFolder() override { return real_->homeFolder(); }
    std::string diskFolder() override { return real_->diskFolder(); }
    std::string diskName() override { return "Data"; }

private:
    std::shared_ptr<LensEngine> real_ = LensEngine::standard();
    std::vector<std::optional<Hold>> holds_;
    std::atomic<std::size_t> calls_{0};
};

// A home of two folders above the map's threshold and small files below it:
//   Footage/ trip.bin 8 MiB, clip.bin 6 MiB, notes.txt (small)
//   Papers/ report.bin 6 MiB, Drafts/ old.bin 6 MiB
//   tiny.txt (small)
struct LensFixture {
    AppFixture app;
    std::string footage = app.home.path("Footage");
    std::string trip = app.home.file("Footage/trip.bin", 8 * MiB);
    std::string clip = app.home.file("Footage/clip.bin", 6 * MiB);
    std::string notes = app.home.file("Footage/notes.txt", 3000);
    std::string papers = app.home.path("Papers");
    std::string report = app.home.file("Papers/report.bin", 6 * MiB);
    std::string drafts = app.home.path("Papers/Drafts");
    std::string old = app.home.file("Papers/Drafts/old.bin", 6 * MiB);
    std::string tiny = app.home.file("tiny.txt", 100);

    EngineServices engines(std::shared_ptr<LensEngine> lens = nullptr) const {
        EngineServices services = EngineServices::standard();
        if (lens) {
            services.lens = std::move(lens);
        }
        return services;
    }
};

NodePtr child(const NodePtr& node, const std::string& path) {
    for (const auto& c : node->children) {
        if (c->path == path) {
            return c;
        }
    }
    return nullptr;
}

std::vector<std::string> childPaths(const NodePtr& node) {
    std::vector<std::string> paths;
    for (const auto& c : node->children) {
        paths.push_back(c->path);
    }
    return paths;
}

TEST(SpaceLensBuild, MapsTheHomeFolderAndNavigatesByTheOpenRule) {
    LensFixture fixture;
    SpaceLensModel model(fixture.engines());
    EXPECT_EQ(model.rootName(model.root()), "Home");

    model.setSelected({fixture.trip});
    QSignalSpy selectedSpy(&model, &SpaceLensModel::selectedChanged);
    const QFuture<void> build = model.scan();
    EXPECT_TRUE(model.phase().isScanning());
    EXPECT_TRUE(model.selected().empty());
    EXPECT_EQ(selectedSpy.count(), 1);
    ASSERT_TRUE(waitFor(build));

    ASSERT_TRUE(model.phase().isDone());
    const NodePtr tree = model.tree();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->path, ferrow::paths::home());
    EXPECT_EQ(model.current(), tree);
    // Largest first; the small files stay out of the tree but count in the sizes.
    EXPECT_EQ(childPaths(tree), (std::vector<std::string>{fixture.footage, fixture.papers}));
    const NodePtr footage = child(tree, fixture.footage);
    EXPECT_EQ(childPaths(footage), (std::vector<std::string>{fixture.trip, fixture.clip}));
    EXPECT_GT(footage->otherSize(), 0);
    EXPECT_GT(tree->otherSize(), 0);

    // A file and a folder without children do not open; a folder with children does and clears
    // the hover; Back goes up and keeps the hover.
    const NodePtr trip = child(footage, fixture.trip);
    model.setHovered(trip);
    EXPECT_FALSE(model.open(trip));
    EXPECT_EQ(model.current(), tree);
    EXPECT_EQ(model.hovered(), trip);
    EXPECT_TRUE(model.open(footage));
    EXPECT_EQ(model.current(), footage);
    EXPECT_FALSE(model.hovered());
    model.setHovered(trip);
    model.back();
    EXPECT_EQ(model.current(), tree);
    EXPECT_EQ(model.hovered(), trip);
    model.back(); // at the top: nothing above
    EXPECT_EQ(model.current(), tree);

    // Stores into the pointer fields always notify; an equal root notifies nobody.
    QSignalSpy hoverSpy(&model, &SpaceLensModel::hoveredChanged);
    QSignalSpy rootSpy(&model, &SpaceLensModel::rootChanged);
    model.setHovered(trip);
    model.setRoot(SpaceLensModel::Root::home());
    EXPECT_EQ(hoverSpy.count(), 1);
    EXPECT_EQ(rootSpy.count(), 0);
    model.setRoot(SpaceLensModel::Root::custom(fixture.footage));
    EXPECT_EQ(rootSpy.count(), 1);
    EXPECT_EQ(model.rootName(model.root()), "Footage");
}

TEST(SpaceLensBuild, AFolderThatCannotBeReadFailsWithItsPathAndDropsTheMap) {
    LensFixture fixture;
    SpaceLensModel model(fixture.engines());
    ASSERT_TRUE(waitFor(model.scan()));
    ASSERT_TRUE(model.tree());

    const std::string missing = fixture.app.home.path("Gone");
    model.setRoot(SpaceLensModel::Root::custom(missing));
    ASSERT_TRUE(waitFor(model.scan()));
    ASSERT_TRUE(model.phase().isFailed());
    EXPECT_EQ(model.phase().failureMessage(),
              QString::fromStdString("Could not read " + missing + "."));
    EXPECT_FALSE(model.tree());
    EXPECT_FALSE(model.current());
}

TEST(SpaceLensBuild, ANewRootDuringABuildStoresOnlyTheNewRootsMap) {
    LensFixture fixture;
    const HeldLensEngine::Hold hold;
    auto engine =
        std::make_shared<HeldLensEngine>(std::vector<std::optional<HeldLensEngine::Hold>>{hold});
    SpaceLensModel model(fixture.engines(engine));

    const QFuture<void> homeBuild = model.scan();
    ASSERT_TRUE(hold.answered.wait());
    model.setRoot(SpaceLensModel::Root::custom(fixture.papers));
    const QFuture<void> documentsBuild = model.scan();
    ASSERT_TRUE(waitFor(documentsBuild));
    ASSERT_TRUE(model.phase().isDone());
    EXPECT_EQ(model.tree()->path, fixture.papers);

    hold.release.open();
    ASSERT_TRUE(waitFor(homeBuild));
    drain();
    EXPECT_TRUE(model.phase().isDone());
    EXPECT_EQ(model.tree()->path, fixture.papers);
    EXPECT_EQ(model.current()->path, fixture.papers);
}

TEST(SpaceLensBuild, StopGoesIdleWithoutAMapAndBackToThePreviousMapWithOne) {
    LensFixture fixture;
    const HeldLensEngine::Hold first;
    const HeldLensEngine::Hold third;
    auto engine = std::make_shared<HeldLensEngine>(
        std::vector<std::optional<HeldLensEngine::Hold>>{first, std::nullopt, third});
    SpaceLensModel model(fixture.engines(engine));

    const QFuture<void> stopped = model.scan();
    ASSERT_TRUE(first.answered.wait());
    model.cancel();
    EXPECT_TRUE(model.phase().isIdle());
    first.release.open();
    ASSERT_TRUE(waitFor(stopped));
    drain();
    EXPECT_TRUE(model.phase().isIdle());
    EXPECT_FALSE(model.tree());

    ASSERT_TRUE(waitFor(model.scan()));
    const NodePtr tree = model.tree();
    ASSERT_TRUE(model.open(child(tree, fixture.footage)));

    const QFuture<void> rebuild = model.scan();
    ASSERT_TRUE(third.answered.wait());
    model.cancel();
    EXPECT_TRUE(model.phase().isDone());
    third.release.open();
    ASSERT_TRUE(waitFor(rebuild));
    drain();
    EXPECT_EQ(model.tree(), tree);
    EXPECT_EQ(model.current()->path, fixture.footage);
}

TEST(SpaceLensBuild, TheDiskIsNamedByItsVolume) {
    LensFixture fixture;
    SpaceLensModel model(fixture.engines(std::make_shared<HeldLensEngine>()));
    EXPECT_EQ(model.folder(SpaceLensModel::Root::disk()), "/");
    EXPECT_EQ(model.rootName(SpaceLensModel::Root::disk()), "Data");
    const auto top = std::make_shared<ferrow::SpaceNode>("/", true);
    EXPECT_EQ(model.nodeName(*top), "Data");
    const auto inside = std::make_shared<ferrow::SpaceNode>("/usr", true);
    EXPECT_EQ(model.nodeName(*inside), "usr");
}

TEST(SpaceLensTrash, MovesTheCheckedNodesShrinksTheirAncestorsAndPutBackRestoresThem) {
    LensFixture fixture;
    auto app = fixture.app.make(fixture.engines());
    SpaceLensModel& model = app->lens();
    ASSERT_TRUE(waitFor(model.scan()));
    const NodePtr tree = model.tree();
    const NodePtr footage = child(tree, fixture.footage);
    const NodePtr papers = child(tree, fixture.papers);
    const NodePtr drafts = child(papers, fixture.drafts);
    const NodePtr old = child(drafts, fixture.old);
    ASSERT_TRUE(footage && papers && drafts && old);
    const std::int64_t treeSize = tree->size;
    const std::int64_t papersSize = papers->size;
    const std::int64_t papersOther = papers->otherSize();

    // A checked folder hides the checked file inside it; a path the tree lacks counts for nothing.
    model.setSelected({fixture.footage, fixture.trip, fixture.old, fixture.tiny});
    ASSERT_EQ(model.selectedNodes(), (std::vector<NodePtr>{footage, old}));
    EXPECT_EQ(model.selectedSize(), footage->size + old->size);

    // The shown folder, checked and then opened, stays shown after it left the tree.
    ASSERT_TRUE(model.open(footage));
    QSignalSpy revisionSpy(&model, &SpaceLensModel::revisionChanged);
    const QFuture<ferrow::CleanOutcome> trashing = model.trashSelected();
    EXPECT_TRUE(model.isTrashing());
    const auto outcome = waitFor(trashing);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(model.isTrashing());
    EXPECT_EQ(outcome->removedCount, 2);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_EQ(fixture.app.home.trashContents(), (std::vector<std::string>{"Footage", "old.bin"}));
    ASSERT_FALSE(app->engines().trash->history().empty());
    EXPECT_EQ(app->engines().trash->history().front().title, "Space Lens");

    EXPECT_EQ(childPaths(tree), std::vector<std::string>{fixture.papers});
    EXPECT_TRUE(drafts->children.empty());
    EXPECT_EQ(drafts->size, 0);
    EXPECT_EQ(papers->size, papersSize - old->size);
    EXPECT_EQ(papers->otherSize(), papersOther);
    EXPECT_EQ(tree->size, treeSize - footage->size - old->size);
    EXPECT_TRUE(model.selected().empty());
    EXPECT_EQ(model.revision(), 1);
    EXPECT_EQ(revisionSpy.count(), 1);
    EXPECT_EQ(model.current(), footage);
    model.back();
    EXPECT_EQ(model.current(), tree);

    // The report offers Put Back of this removal, which brings both back.
    app->report(*outcome, QStringLiteral("Freed"));
    ASSERT_TRUE(app->toast() && app->toast()->offersPutBack());
    EXPECT_EQ(waitFor(app->putBack(*app->toast()->recordID)), 2);
    EXPECT_TRUE(ferrow::paths::exists(fixture.trip));
    EXPECT_TRUE(ferrow::paths::exists(fixture.old));
}

TEST(SpaceLensTrash, ARefusedNodeStaysInTheTreeButIsUnchecked) {
    LensFixture fixture;
    SpaceLensModel model(fixture.engines());
    ASSERT_TRUE(waitFor(model.scan()));
    const NodePtr tree = model.tree();
    const std::int64_t size = tree->size;

    // The home folder itself is never moved.
    model.setSelected({tree->path});
    const auto outcome = waitFor(model.trashSelected());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->removedCount, 0);
    EXPECT_EQ(outcome->failures.size(), 1U);
    EXPECT_EQ(tree->size, size);
    EXPECT_EQ(tree->children.size(), 2U);
    EXPECT_TRUE(model.selected().empty());
    EXPECT_EQ(model.revision(), 1);
    EXPECT_TRUE(ferrow::paths::exists(fixture.trip));
}

// Every node of a tree, depth first in the tree's order, with its size.
std::vector<std::pair<std::string, std::int64_t>> flattened(const NodePtr& top) {
    std::vector<std::pair<std::string, std::int64_t>> nodes;
    std::vector<NodePtr> pending{top};
    while (!pending.empty()) {
        const NodePtr node = pending.back();
        pending.pop_back();
        nodes.emplace_back(node->path, node->size);
        pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
    }
    return nodes;
}

// Put Back brings items into the map as a new build would show them, whether the map was built
// before the removal (the map took them out itself) or after it (the map held them in the
// Trash): a folder at the top, and a file inside a mapped folder.
TEST(SpaceLensPutBack, TheMapEqualsAFreshBuildWithoutScanningAgain) {
    struct Case {
        const char* name;
        bool buildFirst; // built before the removal, which goes through the map
    };
    for (const Case& c : {Case{"removed from the map", true}, Case{"removed elsewhere", false}}) {
        SCOPED_TRACE(c.name);
        LensFixture fixture;
        auto app = fixture.app.make(fixture.engines());
        SpaceLensModel& model = app->lens();
        // An earlier removal: the history and the Trash exist before any map.
        ASSERT_EQ(app->engines().trash->trash({{fixture.tiny, 100}}, "Cleanup").removedCount, 1);

        std::optional<std::string> recordID;
        if (c.buildFirst) {
            ASSERT_TRUE(waitFor(model.scan()));
            model.setSelected({fixture.footage, fixture.old});
            const auto outcome = waitFor(model.trashSelected());
            ASSERT_TRUE(outcome);
            recordID = outcome->recordID;
            ASSERT_FALSE(child(model.tree(), fixture.footage));
        } else {
            const auto outcome = app->engines().trash->trash(
                {{fixture.footage, 14 * MiB}, {fixture.old, 6 * MiB}}, "Cleanup");
            recordID = outcome.recordID;
            ASSERT_TRUE(waitFor(model.scan()));
        }
        ASSERT_TRUE(recordID);
        const NodePtr tree = model.tree();
        QSignalSpy phases(&model, &SpaceLensModel::phaseChanged);
        const int revision = model.revision();

        ASSERT_EQ(waitFor(app->putBack(QString::fromStdString(*recordID))), 2);
        ASSERT_TRUE(waitUntil([&] { return model.revision() > revision; }));
        EXPECT_EQ(model.tree(), tree); // the same map, edited
        EXPECT_EQ(phases.count(), 0);  // no build ran
        EXPECT_TRUE(model.selected().empty());
        const NodePtr fresh = LensEngine::standard()->scan(
            tree->path, SpaceLensModel::keepThreshold, SpaceLensModel::maxChildren, {}, {});
        ASSERT_TRUE(fresh);
        EXPECT_EQ(flattened(tree), flattened(fresh));
        const NodePtr footage = child(tree, fixture.footage);
        ASSERT_TRUE(footage);
        EXPECT_EQ(footage->parent.lock(), tree);
        EXPECT_EQ(childPaths(footage), (std::vector<std::string>{fixture.trip, fixture.clip}));
    }
}

// Only the places that changed are read again: for a file put back into a mapped folder, that
// folder and the Trash folder it left, never the whole map.
TEST(SpaceLensPutBack, ReadsAgainOnlyTheFoldersThatHoldThePlaces) {
    LensFixture fixture;
    struct CountingLens final : public LensEngine {
        std::vector<std::string> roots;
        NodePtr scan(const std::string& root, std::int64_t keepThreshold, int maxChildren,
                     const ferrow::ProgressHandler& progress, std::stop_token stop) override {
            roots.push_back(root);
            return real_->scan(root, keepThreshold, maxChildren, progress, std::move(stop));
        }
        std::string homeFolder() override { return real_->homeFolder(); }
        std::string diskFolder() override { return real_->diskFolder(); }
        std::string diskName() override { return "Data"; }
        std::shared_ptr<LensEngine> real_ = LensEngine::standard();
    };
    auto lens = std::make_shared<CountingLens>();
    auto app = fixture.app.make(fixture.engines(lens));
    SpaceLensModel& model = app->lens();
    ASSERT_TRUE(waitFor(model.scan()));
    model.setSelected({fixture.old});
    const auto outcome = waitFor(model.trashSelected());
    ASSERT_TRUE(outcome && outcome->recordID);
    lens->roots.clear();

    const int revision = model.revision();
    ASSERT_EQ(waitFor(app->putBack(QString::fromStdString(*outcome->recordID))), 1);
    ASSERT_TRUE(waitUntil([&] { return model.revision() > revision; }));
    EXPECT_EQ(lens->roots, std::vector<std::string>{fixture.drafts});
    const NodePtr drafts = child(child(model.tree(), fixture.papers), fixture.drafts);
    ASSERT_TRUE(drafts);
    EXPECT_EQ(childPaths(drafts), std::vector<std::string>{fixture.old});
    EXPECT_EQ(drafts->size, child(drafts, fixture.old)->size);
}

// A file with two links, one in each top folder, counts once in the first map. Whichever folders
// are moved and put back, the map afterwards weighs each folder as the first map did.
TEST(SpaceLensPutBack, AFileWithTwoLinksStillCountsOnce) {
    const struct {
        const char* name;
        std::vector<std::string> moved; // relative to the home
    } cases[] = {
        {"every folder (Check All)", {"Footage", "Papers"}},
        {"the folder of one link", {"Footage"}},
        {"the folder of the other link", {"Papers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LensFixture fixture;
        // The test's home outlives each case's fixture.
        const std::string link = fixture.app.home.path("Papers/trip.bin");
        std::filesystem::remove(link);
        std::filesystem::create_hard_link(fixture.trip, link);
        auto app = fixture.app.make(fixture.engines());
        SpaceLensModel& model = app->lens();
        // The Trash and the history exist before the map.
        ASSERT_EQ(app->engines().trash->trash({{fixture.tiny, 100}}, "Cleanup").removedCount, 1);
        ASSERT_TRUE(waitFor(model.scan()));
        const NodePtr tree = model.tree();
        const std::int64_t footageSize = child(tree, fixture.footage)->size;
        const std::int64_t papersSize = child(tree, fixture.papers)->size;
        std::set<std::string> moved;
        for (const auto& relative : c.moved) {
            moved.insert(fixture.app.home.path(relative));
        }
        model.setSelected(moved);
        const auto outcome = waitFor(model.trashSelected());
        ASSERT_TRUE(outcome && outcome->recordID);
        ASSERT_EQ(outcome->removedCount, static_cast<int>(moved.size()));

        const int revision = model.revision();
        ASSERT_EQ(waitFor(app->putBack(QString::fromStdString(*outcome->recordID))),
                  static_cast<int>(moved.size()));
        ASSERT_TRUE(waitUntil([&] { return model.revision() > revision; }));
        EXPECT_EQ(model.tree(), tree);
        const NodePtr footage = child(tree, fixture.footage);
        const NodePtr papers = child(tree, fixture.papers);
        ASSERT_TRUE(footage && papers);
        EXPECT_EQ(footage->size, footageSize);
        EXPECT_EQ(papers->size, papersSize);
        const NodePtr fresh = LensEngine::standard()->scan(
            tree->path, SpaceLensModel::keepThreshold, SpaceLensModel::maxChildren, {}, {});
        ASSERT_TRUE(fresh);
        EXPECT_EQ(flattened(tree), flattened(fresh));
    }
}

} // namespace
} // namespace brimvale
