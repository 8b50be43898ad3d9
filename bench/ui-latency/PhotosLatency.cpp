// The Photos screen: a result of 5000 photos of a generated library, shown in the real screen and
// scrolled from top to bottom with the wheel while its thumbnails are decoded from the files.
#include "Latency.h"

#include "BenchState.h"

#include "PhotoLibraryGenerator.h"
#include "host/photos/PhotoLibraryScanner.h"
#include "models/AppModel.h"
#include "models/modules/PhotosModel.h"
#include "photos/PhotoGrid.h"
#include "photos/PhotoResults.h"
#include "photos/PhotosScreen.h"
#include "photos/ThumbnailCache.h"
#include "platform/Environment.h"
#include "platform/photolib/FolderPhotoLibrary.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <time.h>

namespace brimvale::bench {
namespace {

constexpr double frameGoal = 16;
// A frame every 16 ms, each two notches of the wheel: a quick, steady scroll.
constexpr auto frameInterval = std::chrono::milliseconds(16);
constexpr int wheelPerFrame = 2 * 120;
constexpr int setSize = 5;

// The engine's library and thumbnails, but a scan that arranges the library's photos as the
// scenario needs: every photo in look-alike sets of five, and every photo listed as blurry.
class ArrangedPhotos final : public PhotoEngine {
public:
    ferrow::platform::PhotoAuthorizationStatus authorization() override {
        return real_->authorization();
    }
    bool requestAccess() override { return real_->requestAccess(); }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions&, const ferrow::ProgressHandler&,
                                 std::stop_token stop) override {
        ferrow::PhotoScanResult result;
        for (const auto& asset :
             ferrow::platform::FolderPhotoLibrary::current().fetchAssets(stop)) {
            result.blurry.push_back(ferrow::PhotoLibraryScanner::item(asset));
            result.totalBytes += result.blurry.back().size;
        }
        result.totalCount = static_cast<int>(result.blurry.size());
        for (std::size_t first = 0; first + setSize <= result.blurry.size(); first += setSize) {
            ferrow::PhotoGroup group{.id = "sim-" + result.blurry[first].id,
                                     .kind = ferrow::PhotoGroup::Kind::similar,
                                     .items = {},
                                     .bestID = result.blurry[first].id,
                                     .reasons = {"Best aesthetics score", "Score 0.42"}};
            group.items.assign(result.blurry.begin() + static_cast<std::ptrdiff_t>(first),
                               result.blurry.begin() +
                                   static_cast<std::ptrdiff_t>(first + setSize));
            result.groups.push_back(std::move(group));
        }
        return result;
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>& ids) override {
        return real_->deleteAssets(ids);
    }
    std::optional<QImage> thumbnail(const std::string& id, int maxSide) override {
        return real_->thumbnail(id, maxSide);
    }

private:
    std::shared_ptr<PhotoEngine> real_ = PhotoEngine::standard();
};

// A home of its own (for the access grant) around the generated library.
struct PhotoHome {
    QTemporaryDir folder;
    std::unique_ptr<ferrow::platform::ScopedEnvironment> scoped;

    explicit PhotoHome(const std::string& library) {
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        const std::string home = folder.filePath(QStringLiteral("home")).toStdString();
        environment.home = home;
        environment.dataHome = home + "/.local/share";
        environment.configHome = home + "/.config";
        environment.cacheHome = home + "/.cache";
        environment.picturesFolder = library;
        scoped = std::make_unique<ferrow::platform::ScopedEnvironment>(std::move(environment));
    }
};

struct State : BenchState {
    State() : BenchState(withPhotos()) {}
    static EngineServices withPhotos() {
        EngineServices engines = EngineServices::standard();
        engines.photos = std::make_shared<ArrangedPhotos>();
        return engines;
    }
};

// Counts the paint events of every widget, to tell that frames really were drawn.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

double threadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    const auto at = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Scrolls the tab's list from top to bottom, one wheel step a frame; each frame is timed from
// the wheel event to the end of the paint it causes (the events waiting then included).
void scrollTab(std::vector<Figure>& figures, PhotosModel::Tab tab, const QString& what) {
    const auto library = generatedPhotoLibrary({});
    const PhotoHome home(library.root);
    State state;
    PhotosModel& photos = state.app->photos();
    const auto granted = photos.requestAccess();
    spinUntil([&] { return granted.isFinished() && photos.phase().isDone(); });
    photos.setTab(tab);

    PhotosScreen screen(*state.app);
    screen.resize(1000, 720);
    screen.show();
    spinUntil([&] { return screen.results() != nullptr && screen.isVisible(); }, 10);
    QScrollArea* scroller = screen.results()->scroller();
    QScrollBar* bar = scroller->verticalScrollBar();
    spinUntil([&] { return bar->maximum() > 0; }, 10);
    QWidget* viewport = scroller->viewport();
    QCoreApplication::processEvents();

    PaintCounter counter;
    qApp->installEventFilter(&counter);
    std::vector<double> frames;
    LoopGaps gaps;
    gaps.start();
    const auto endReached = [&] { return bar->value() == bar->maximum(); };
    std::vector<double> processor;
    while (!endReached()) {
        const auto started = std::chrono::steady_clock::now();
        const double processorStart = threadMilliseconds();
        frames.push_back(timed([&] {
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -wheelPerFrame),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            QCoreApplication::processEvents();
        }));
        processor.push_back(threadMilliseconds() - processorStart);
        spinUntil([&] { return std::chrono::steady_clock::now() >= started + frameInterval; });
    }
    // The last thumbnails arrive and are drawn.
    spinUntil([&] { return screen.thumbnails().pending() == 0; }, 30);
    QCoreApplication::processEvents();
    gaps.stop();
    qApp->removeEventFilter(&counter);

    // On a loaded machine a frame's time includes waiting for a core; the GUI thread's own
    // processor time per frame tells the two apart.
    std::printf("  %s: %zu frames, %d paints, %d photos; processor time of the GUI thread per "
                "frame: worst %.1f ms, 99th percentile %.1f ms\n",
                qPrintable(what), frames.size(), counter.paints,
                state.app->photos().result().totalCount, *std::ranges::max_element(processor),
                percentile(processor, 0.99));
    figures.push_back(
        {what + QStringLiteral(": worst frame"), *std::ranges::max_element(frames), frameGoal});
    figures.push_back(
        {what + QStringLiteral(": 99th percentile frame"), percentile(frames, 0.99), frameGoal});
    figures.push_back(
        {what + QStringLiteral(": largest tick gap"), gaps.largestMilliseconds(), frameGoal});
}

void lookAlikeSets(std::vector<Figure>& figures) {
    scrollTab(figures, PhotosModel::Tab::similar, QStringLiteral("1000 sets of 5 photos"));
}

void blurryGrid(std::vector<Figure>& figures) {
    scrollTab(figures, PhotosModel::Tab::blurry, QStringLiteral("grid of 5000 photos"));
}

} // namespace

void addPhotosScenarios(std::vector<Scenario>& scenarios) {
    scenarios.push_back({QStringLiteral("photos: scrolling the look-alike sets"), lookAlikeSets});
    scenarios.push_back({QStringLiteral("photos: scrolling the photo grid"), blurryGrid});
}

} // namespace brimvale::bench
