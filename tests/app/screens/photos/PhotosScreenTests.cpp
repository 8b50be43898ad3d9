// The Photos screen driven through its real widgets over the folder-backed library of generated
// images: access, tabs, marks, the kept photo, and deleting after the confirmation.
#include "design/chrome/SegmentedControl.h"
#include "screens/photos/PhotoGrid.h"
#include "screens/photos/PhotoGroupRow.h"
#include "screens/photos/PhotoResults.h"
#include "screens/photos/PhotoSetList.h"
#include "screens/photos/PhotoTexts.h"
#include "screens/photos/PhotosScreen.h"
#include "screens/photos/ThumbnailCache.h"

#include "design/chrome/ModuleIntro.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/modules/PhotosModel.h"
#include "platform/Environment.h"
#include "platform/photolib/PhotoAuthorization.h"

#include "WidgetProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/Waiting.h"
#include "app/support/Watchdog.h"
#include "platform/thumbnails/SharedThumbnails.h"
#include "support/GeneratedImages.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"
#include "support/VideoFrameFixtures.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using ferrow::platform::PhotoAuthorizationStatus;
using State = PhotosScreen::State;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// The engine's library, with thumbnails held until a gate opens when a test asks.
class HeldThumbnails final : public PhotoEngine {
public:
    std::shared_ptr<PhotoEngine> real = PhotoEngine::standard();
    std::optional<testsupport::Gate> hold;
    // When set, what a scan answers instead of the library's analysis.
    std::optional<ferrow::PhotoScanResult> answer;
    // The thumbnails asked of the library, in order.
    std::mutex mutex;
    std::vector<std::string> asked;
    // The thumbnails the library has answered.
    std::atomic<int> answered{0};

    std::set<std::string> askedSoFar() {
        const std::lock_guard lock(mutex);
        return {asked.begin(), asked.end()};
    }

    PhotoAuthorizationStatus authorization() override { return real->authorization(); }
    bool requestAccess() override { return real->requestAccess(); }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions& options,
                                 const ferrow::ProgressHandler& progress,
                                 std::stop_token stop) override {
        if (answer) {
            return *answer;
        }
        return real->scan(options, progress, std::move(stop));
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>& ids) override {
        return real->deleteAssets(ids);
    }
    std::optional<QImage> thumbnail(const std::string& id, int side) override {
        {
            const std::lock_guard lock(mutex);
            asked.push_back(id);
        }
        if (hold) {
            hold->wait();
        }
        auto thumbnail = real->thumbnail(id, side);
        ++answered;
        return thumbnail;
    }
};

std::string pictures(const std::string& relative) {
    return ferrow::platform::Environment::current()->picturesFolder + "/" + relative;
}

void writePhoto(const std::string& relative, const QImage& image, const char* taken) {
    ferrow::testsupport::writeFile(
        pictures(relative),
        ferrow::testsupport::jpegWithExif(image, ferrow::testsupport::takenAt(taken)));
}

// A look-alike pair, a blurred shot and a sharp single.
void writeLibrary() {
    using ferrow::testsupport::generatedScene;
    writePhoto("2023/IMG_0002.jpg", generatedScene(2, 720, 540), "2023:06:01 11:00:00");
    writePhoto("2023/IMG_0003.jpg", generatedScene(2, 720, 540, 0.06, 0.03), "2023:06:01 11:00:10");
    writePhoto("2023/IMG_0004.jpg",
               ferrow::testsupport::gaussianBlurred(generatedScene(3, 720, 540), 5.0),
               "2023:06:01 12:00:00");
    writePhoto("2023/IMG_0005.jpg", generatedScene(4, 720, 540), "2023:06:01 13:00:00");
}

void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

class PhotosScreenTest : public testing::Test {
protected:
    // The thumbnail cache waits for the thumbnails being made when the screen goes: a hold a test
    // left closed is let go first.
    ~PhotosScreenTest() override {
        if (engine->hold) {
            engine->hold->open();
        }
    }

    void make() {
        EngineServices engines = EngineServices::standard();
        engines.photos = engine;
        app = fixture.make(engines);
        screen = std::make_unique<PhotosScreen>(*app);
        testsupport::prepare(*screen, QSize(900, 760));
    }

    // Grants access through the start page's button and waits for the results.
    void grantAndScan() {
        make();
        ASSERT_EQ(screen->state(), State::accessNotAsked);
        click(screen->accessIntro()->button());
        ASSERT_TRUE(waitUntil([&] { return screen->state() == State::results; }, 60s));
        ASSERT_NE(screen->results(), nullptr);
        QApplication::processEvents();
    }

    PhotoResults& results() { return *screen->results(); }

    // The tick's and the ring's colours at a cell.
    QColor tickColor(PhotoSetCell* cell) {
        const QImage image = testsupport::grab(*cell);
        const QRectF thumb = cell->thumbRect();
        // Inside the red disc, above the white check mark.
        return testsupport::pixelAt(image, {thumb.right() - 6 - 9, thumb.bottom() - 6 - 18 + 4.5});
    }
    QColor ringColor(PhotoSetCell* cell) {
        const QImage image = testsupport::grab(*cell);
        const QRectF thumb = cell->thumbRect();
        return testsupport::pixelAt(image, {thumb.left() - 2.5, thumb.center().y()});
    }

    testsupport::AppFixture fixture;
    std::shared_ptr<HeldThumbnails> engine = std::make_shared<HeldThumbnails>();
    std::unique_ptr<AppModel> app;
    std::unique_ptr<PhotosScreen> screen;
};

TEST(PhotosScreenStates, AccessDecidesFirstThenThePhaseAndTheCount) {
    const struct {
        PhotoAuthorizationStatus access;
        Phase phase;
        int count;
        State state;
    } cases[] = {
        {PhotoAuthorizationStatus::denied, Phase::done(), 5, State::accessOff},
        {PhotoAuthorizationStatus::restricted, Phase::scanning(), 0, State::accessOff},
        {PhotoAuthorizationStatus::notDetermined, Phase::done(), 5, State::accessNotAsked},
        {PhotoAuthorizationStatus::authorized, Phase::idle(), 5, State::start},
        {PhotoAuthorizationStatus::limited, Phase::failed("x"), 0, State::start},
        {PhotoAuthorizationStatus::limited, Phase::scanning(), 5, State::scanning},
        {PhotoAuthorizationStatus::authorized, Phase::done(), 0, State::emptyLibrary},
        {PhotoAuthorizationStatus::limited, Phase::done(), 1, State::results},
        {static_cast<PhotoAuthorizationStatus>(17), Phase::done(), 1, State::results},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotosScreen::stateFor(c.access, c.phase, c.count), c.state)
            << static_cast<int>(c.access) << " " << c.count;
    }
}

// A library this user cannot read is named with the reason, and the folder can be shown; no
// settings pane is promised.
TEST(PhotosAccessOff, SaysWhichFolderCannotBeReadAndWhy) {
    const std::string folder = ferrow::platform::Environment::current()->home + "/Pictures";
    struct Case {
        PhotoAuthorizationStatus access;
        std::optional<std::string> reason;
        const char* message;
        bool showsFolder;
    };
    const Case cases[] = {
        {PhotoAuthorizationStatus::restricted, "owned by root",
         "~/Pictures: owned by root. Brimvale reads only what your user may read; the folder's "
         "owner can change that.",
         true},
        {PhotoAuthorizationStatus::restricted, std::nullopt,
         "~/Pictures: it cannot be read. Brimvale reads only what your user may read; the "
         "folder's owner can change that.",
         true},
        {PhotoAuthorizationStatus::denied, std::nullopt,
         "You chose not to let Brimvale read the photos in ~/Pictures.", false},
    };
    for (const auto& c : cases) {
        const auto words = PhotosScreen::accessOffWords(c.access, folder, c.reason);
        EXPECT_EQ(words.message, c.message);
        EXPECT_EQ(words.showsFolder, c.showsFolder);
        EXPECT_FALSE(words.message.contains("Settings")) << c.message;
    }
}

TEST_F(PhotosScreenTest, ARecordedDenialShowsAccessOffAndAnEmptyLibraryOffersAnotherScan) {
    ferrow::testsupport::writeFile(ferrow::platform::PhotoAuthorization::grantFile(),
                                   R"({"access": "denied"})");
    make();
    EXPECT_EQ(screen->state(), State::accessOff);
    EXPECT_EQ(screen->currentPage(), screen->showFolderButton()->parentWidget());
    // A declined grant is the user's own answer: nothing to show in the file manager.
    EXPECT_FALSE(screen->showFolderButton()->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->accessMessage()->text().startsWith("You chose not to let Brimvale"));

    fs::remove(ferrow::platform::PhotoAuthorization::grantFile());
    screen.reset();
    make();
    click(screen->accessIntro()->button());
    ASSERT_TRUE(waitUntil([&] { return screen->state() == State::emptyLibrary; }));
    writeLibrary();
    click(screen->emptyScanAgainButton());
    ASSERT_TRUE(waitUntil([&] { return screen->state() == State::results; }, 60s));
}

TEST_F(PhotosScreenTest, TabsShowTheirCountsAndContentAndATapMarksAPhoto) {
    writeLibrary();
    grantAndScan();
    EXPECT_EQ(results().tabs()->segment(0)->text(), "Look-alikes (1)");
    EXPECT_EQ(results().tabs()->segment(1)->text(), "Duplicates (0)");
    EXPECT_EQ(results().tabs()->segment(4)->text(), "Blurry (1)");
    ASSERT_EQ(results().rows().size(), 1U);
    EXPECT_EQ(results().captionView()->text(), "1 set · 2 items");

    click(results().tabs()->segment(1));
    EXPECT_EQ(app->photos().tab(), PhotosModel::Tab::duplicates);
    ASSERT_NE(results().emptyResult(), nullptr);
    EXPECT_EQ(results().emptyResult()->titleView()->text(), "No duplicate photos");
    EXPECT_EQ(results().checkButtons(), nullptr);

    click(results().tabs()->segment(4));
    PhotoGrid* grid = results().grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->items().size(), 1U);
    EXPECT_EQ(grid->items()[0].id, "2023/IMG_0004.jpg");
    EXPECT_EQ(results().deleteButton()->text(), "Delete 1 Items");
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(0).center().toPoint());
    EXPECT_TRUE(app->photos().selected().contains("2023/IMG_0004.jpg"));
    EXPECT_EQ(results().deleteButton()->text(), "Delete 2 Items");
    // The marked cell is dimmed as a whole, its red tick included.
    const QRectF cell = grid->cellRect(0);
    const QColor tick = testsupport::pixelAt(testsupport::grab(*grid),
                                             {cell.right() - 5 - 9, cell.bottom() - 5 - 18 + 4.5});
    EXPECT_GT(tick.red() - tick.green(), 40) << tick.name().toStdString();

    // "Uncheck All" here removes only this tab's photos.
    click(results().checkButtons()->uncheckAllButton());
    EXPECT_EQ(app->photos().selected().size(), 1U);
}

TEST_F(PhotosScreenTest, KeepOnlyThisMovesTheMarksButNotTheBestBadge) {
    writeLibrary();
    grantAndScan();
    PhotoGroupRow* row = results().rows().front();
    ASSERT_EQ(row->cells().size(), 2U);
    PhotoSetCell* best = row->cells()[0]->isBest() ? row->cells()[0] : row->cells()[1];
    PhotoSetCell* other = best == row->cells()[0] ? row->cells()[1] : row->cells()[0];
    EXPECT_FALSE(best->isMarked());
    EXPECT_TRUE(other->isMarked());
    EXPECT_PRED3(colorsClose, ringColor(best), palette::amber.resolve(), 40);
    EXPECT_PRED3(colorsClose, tickColor(other), palette::discard.resolve(), 40);

    QMenu* menu = other->openMenu(other->rect().center());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Keep Only This");
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_TRUE(best->isMarked());
    EXPECT_FALSE(other->isMarked());
    EXPECT_TRUE(best->isBest());
    EXPECT_PRED3(colorsClose, tickColor(best), palette::discard.resolve(), 40);
    EXPECT_PRED3(colorsClose, ringColor(other), palette::amber.resolve(), 40);

    // A tap on the best photo unmarks it again.
    QTest::mouseClick(best, Qt::LeftButton, {}, best->rect().center());
    EXPECT_FALSE(best->isMarked());
}

TEST_F(PhotosScreenTest, DeletingAsksFirstAndMovesExactlyTheMarkedFilesToTheTrash) {
    writeLibrary();
    grantAndScan();
    const std::set<std::string> marked = app->photos().selected();
    ASSERT_EQ(marked.size(), 1U);

    click(results().deleteButton());
    QMessageBox* box = results().confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete 1 Items?");
    EXPECT_FALSE(results().deleteButton()->isEnabled());
    box->button(QMessageBox::Cancel)->click();
    testsupport::drain();
    EXPECT_TRUE(fixture.home.trashContents().empty());
    EXPECT_TRUE(fs::exists(pictures(*marked.begin())));
    EXPECT_EQ(app->photos().selected(), marked);
    ASSERT_TRUE(results().deleteButton()->isEnabled());

    click(results().deleteButton());
    box = results().confirmation();
    ASSERT_NE(box, nullptr);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) {
            confirm = button;
        }
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return app->toast().has_value(); }));
    EXPECT_FALSE(fs::exists(pictures(*marked.begin())));
    EXPECT_EQ(fixture.home.trashContents(),
              std::vector<std::string>{fs::path(*marked.begin()).filename().string()});
    EXPECT_FALSE(app->toast()->offersPutBack());
    EXPECT_TRUE(app->photos().selected().empty());
    EXPECT_FALSE(results().deleteButton()->isEnabled());
    EXPECT_EQ(screen->state(), State::results);
    EXPECT_TRUE(results().rows().empty()); // the pair is down to one photo
    EXPECT_EQ(results().tabs()->segment(0)->text(), "Look-alikes (0)");
}

TEST_F(PhotosScreenTest, ThumbnailsArriveWithoutHoldingUpTheWindow) {
    writeLibrary();
    engine->hold = testsupport::Gate();
    grantAndScan();
    const auto& cells = results().rows().front()->cells();
    PhotoSetCell* cell = cells[0]->isMarked() ? cells[1] : cells[0]; // shown at full opacity
    const QPointF middle = cell->thumbRect().center();
    // Painting goes on while the library is still decoding: the cell shows its fill.
    const QColor sunk = palette::sunk.resolve();
    EXPECT_PRED3(colorsClose, testsupport::pixelAt(testsupport::grab(*cell), middle), sunk, 2);
    EXPECT_GT(screen->thumbnails().pending(), 0);
    engine->hold->open();
    ASSERT_TRUE(waitUntil([&] { return screen->thumbnails().pending() == 0; }));
    EXPECT_FALSE(colorsClose(testsupport::pixelAt(testsupport::grab(*cell), middle), sunk, 2));
}

TEST(PhotoTexts, ARunningTimeAsAPlayerShowsItOrNothingWhenUnknown) {
    const std::pair<double, const char*> cases[] = {
        {7, "0:07"}, {245.9, "4:05"}, {3600, "1:00:00"},  {3725, "1:02:05"}, {0, ""},
        {0.4, ""},   {-30, ""},       {std::nan(""), ""}, {HUGE_VAL, ""},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(phototexts::duration(seconds), QString::fromLatin1(text)) << seconds;
    }
}

// Near-white pixels inside a rectangle of the picture: text painted there in white.
int whitePixels(const QImage& image, const QRectF& rect) {
    int count = 0;
    const QRect inside = rect.toAlignedRect() & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(PhotosScreenTest, ALargeVideoShowsTheDesktopsFrameItsNameAndItsRunningTime) {
    using ferrow::testsupport::MovieFields;
    // A film of 1 h 2 min 5 s whose name is not UTF-8, and one whose header gives no time.
    const std::string named = "Videos/Trip (2) \xff.mp4";
    const std::string untimed = "Videos/untimed.mp4";
    ferrow::testsupport::writeSparseMovie(pictures(named), 300'000'000,
                                          MovieFields{.timeScale = 600, .duration = 3725 * 600});
    ferrow::testsupport::writeSparseMovie(pictures(untimed), 250'000'000, MovieFields{});
    // The frame the desktop's file manager left in the shared cache for the first.
    struct stat status {};
    ASSERT_EQ(::stat(pictures(named).c_str(), &status), 0);
    const std::string uri = ferrow::platform::thumbnailUris(pictures(named)).front();
    const QColor frame(40, 150, 90);
    ferrow::testsupport::writeCachedThumbnail(ferrow::platform::Environment::current()->cacheHome,
                                              "large", ferrow::platform::thumbnailFileName(uri),
                                              uri, status.st_mtim.tv_sec, frame);

    grantAndScan();
    click(results().tabs()->segment(3));
    PhotoGrid* grid = results().grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->items().size(), 2U);
    ASSERT_EQ(grid->items()[0].id, named);

    const auto caption = grid->videoCaption(0);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->name, QStringLiteral("Trip (2) \uFFFD.mp4"));
    EXPECT_EQ(caption->duration, QStringLiteral("1:02:05"));
    ASSERT_TRUE(grid->videoCaption(1));
    EXPECT_EQ(grid->videoCaption(1)->duration, QString()) << "no time is made up";

    // The frame's own pixels fill the cell once it has arrived.
    const QPointF middle = grid->cellRect(0).center() - QPointF(0, grid->cellRect(0).height() / 6);
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::colorDistance(testsupport::pixelAt(testsupport::grab(*grid), middle),
                                          frame) <= 2;
    }));
    const QImage picture = testsupport::grab(*grid);
    // The name and the running time are written in white over it; the untimed film's capsule
    // holds the play mark alone, so it is narrower.
    EXPECT_GT(whitePixels(picture, grid->nameRect(0)), 20);
    EXPECT_GT(whitePixels(picture, grid->durationRect(0)), 20);
    EXPECT_GT(grid->durationRect(0).width(), grid->durationRect(1).width() + 20);
    EXPECT_EQ(
        whitePixels(picture, grid->durationRect(0).translated(0, grid->cellRect(0).height() / 2)),
        0)
        << "nothing white in the plain frame";
}

TEST(ThumbnailCacheLifetime, GoingWhileThumbnailsAreMadeLetsThemFinishAloneAndStartsNoOther) {
    auto engine = std::make_shared<HeldThumbnails>();
    engine->hold = testsupport::Gate();
    auto cache = std::make_unique<ThumbnailCache>(engine);
    for (int i = 0; i < 8; ++i) {
        (void)cache->thumbnail(QByteArray("photo-") + QByteArray::number(i), QSize(90, 90),
                               nullptr);
    }
    ASSERT_TRUE(waitUntil([&] {
        return cache->running() > 0 &&
               engine->askedSoFar().size() == static_cast<std::size_t>(cache->running());
    }));
    ASSERT_GT(cache->pending(), cache->running()); // some are still waiting their turn
    const std::size_t started = engine->askedSoFar().size();

    {
        // The library is still decoding: the cache goes at once, without waiting for it.
        const testsupport::Watchdog guard(20s, "destroying the thumbnail cache");
        cache.reset();
    }
    engine->hold->open();
    // Those under way are made on their own and handed to nobody; no other was started.
    ASSERT_TRUE(waitUntil([&] { return engine->answered == static_cast<int>(started); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(engine->askedSoFar().size(), started);
}

// Look-alike sets of files that are not there, `photos` each: "<set>a.jpg" (the best),
// "<set>b.jpg", ... Odd sets give two reasons, even ones one.
ferrow::PhotoScanResult manySets(int count, int photos) {
    ferrow::PhotoScanResult many;
    for (int i = 0; i < count; ++i) {
        ferrow::PhotoGroup group{.id = "sim-" + std::to_string(i),
                                 .kind = ferrow::PhotoGroup::Kind::similar,
                                 .items = {},
                                 .bestID = std::to_string(i) + "a.jpg",
                                 .reasons = {"Best aesthetics score"}};
        if (i % 2 == 1) {
            group.reasons.push_back("Taken " + std::to_string(i) + " s apart");
        }
        for (int p = 0; p < photos; ++p) {
            group.items.push_back(
                ferrow::PhotoItem{.id = std::to_string(i) + char('a' + p) + ".jpg",
                                  .creationDate = std::nullopt,
                                  .size = 1000});
        }
        many.groups.push_back(std::move(group));
        many.totalCount += photos;
    }
    return many;
}

TEST_F(PhotosScreenTest, ScrollingTheSetListShowsEverySetInOrderWithRowsOnlyNearTheView) {
    engine->answer = manySets(60, 2);
    const auto& groups = engine->answer->groups;
    grantAndScan();
    PhotoSetList* list = results().setList();
    ASSERT_NE(list, nullptr);
    QScrollBar* bar = list->verticalScrollBar();
    const int view = list->viewport()->height();
    const int pitch = list->pitch();
    ASSERT_GT(bar->maximum(), 10 * pitch); // far more sets than fit

    // Step through the list half a view at a time: the rows in view show the sets that belong
    // at their place, and there are rows only for the view and a set either side of it.
    std::vector<std::string> seen;
    for (int value = 0;; value = std::min(bar->maximum(), value + view / 2)) {
        bar->setValue(value);
        QApplication::processEvents();
        const auto rows = results().rows();
        EXPECT_LE(rows.size(), static_cast<std::size_t>(view / pitch + 4)) << value;
        for (PhotoGroupRow* row : rows) {
            ASSERT_TRUE(row->isVisible());
            const auto index = static_cast<std::size_t>(row->y() / pitch);
            ASSERT_LT(index, groups.size());
            EXPECT_EQ(row->group().id, groups[index].id) << value;
            EXPECT_EQ(row->tags().size(), groups[index].reasons.size());
            EXPECT_EQ(row->tags().back()->text(),
                      QString::fromStdString(groups[index].reasons.back()));
            EXPECT_EQ(row->cells()[1]->id(), groups[index].items[1].id);
            // In view, or the set just before or after it.
            EXPECT_GE(static_cast<int>(index), value / pitch - 1) << value;
            EXPECT_LE(static_cast<int>(index), (value + view) / pitch + 1) << value;
            const bool inView = row->y() < value + view && row->y() + row->height() > value;
            if (inView && std::ranges::find(seen, row->group().id) == seen.end()) {
                seen.push_back(row->group().id);
            }
        }
        if (value == bar->maximum()) {
            break;
        }
    }
    std::vector<std::string> expected;
    for (const auto& group : groups) {
        expected.push_back(group.id);
    }
    EXPECT_EQ(seen, expected);

    // A reused row acts on the set it shows now: tapping the last set's second photo unmarks it.
    PhotoGroupRow* last = results().rows().back();
    ASSERT_EQ(last->group().id, "sim-59");
    EXPECT_EQ(last->dateView()->text(), "Unknown date");
    PhotoSetCell* cell = last->cells()[1];
    ASSERT_TRUE(cell->isMarked());
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    EXPECT_FALSE(app->photos().selected().contains("59b.jpg"));
    EXPECT_TRUE(app->photos().selected().contains("58b.jpg"));
}

TEST_F(PhotosScreenTest, ThumbnailsOfSetsScrolledPastAreNotDecodedBeforeThoseInView) {
    engine->answer = manySets(40, 8);
    engine->hold = testsupport::Gate();
    grantAndScan();
    // A tall window: more thumbnails in view than are decoded at once.
    screen->resize(1400, 1400);
    QApplication::processEvents();
    ThumbnailCache& cache = screen->thumbnails();
    (void)testsupport::grab(*results().setList()->viewport());
    ASSERT_TRUE(waitUntil([&] {
        return cache.running() > 0 &&
               engine->askedSoFar().size() == static_cast<std::size_t>(cache.running());
    }));
    ASSERT_GT(cache.pending(), cache.running()); // some are still waiting their turn
    const std::set<std::string> started = engine->askedSoFar();

    QScrollBar* bar = results().setList()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    (void)testsupport::grab(*results().setList()->viewport());
    engine->hold->open();
    ASSERT_TRUE(waitUntil([&] { return cache.pending() == 0; }));

    // Of the sets scrolled past only what had started was decoded; the last set's all were.
    const auto rows = results().rows();
    std::set<std::string> inView;
    for (PhotoGroupRow* row : rows) {
        for (const PhotoSetCell* cell : row->cells()) {
            inView.insert(cell->id());
        }
    }
    for (const std::string& id : engine->askedSoFar()) {
        EXPECT_TRUE(started.contains(id) || inView.contains(id)) << id;
    }
    ASSERT_EQ(rows.back()->group().id, "sim-39");
    const std::set<std::string> asked = engine->askedSoFar();
    for (const auto& item : rows.back()->group().items) {
        EXPECT_TRUE(asked.contains(item.id)) << item.id;
    }
}

} // namespace
} // namespace brimvale
