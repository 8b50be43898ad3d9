// The Space Lens screen in its states, over a made-up home whose folders exist (for their icons)
// but whose sizes are the map's own.
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"
#include "models/modules/SpaceLensModel.h"
#include "screens/spacelens/LensContent.h"
#include "screens/spacelens/SpaceLensScreen.h"
#include "screens/spacelens/Sunburst.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <future>

namespace brimvale::gallery {
namespace {

using NodePtr = SpaceLensModel::NodePtr;

// Decimal units: 900 * MB is 0.9 GB.
constexpr std::int64_t GB = 1'000'000'000;
constexpr std::int64_t MB = 1'000'000;

// One file or folder of the made-up home. Entries are folders unless folder is set false, and
// children default to none.
struct Entry {
    const char* name;
    std::int64_t size;
    std::vector<Entry> children = {};
    bool folder = true;
};

// Builds the node tree and makes each folder and an empty file on disk, so icons can be looked up.
// Sizes are taken from the entries, never from disk, and a folder's size need not be its
// children's sum (Videos is 31 GB, its children 28 GB).
NodePtr build(const QString& path, const Entry& entry, const NodePtr& parent) {
    auto node = std::make_shared<ferrow::SpaceNode>(path.toStdString(), entry.folder);
    node->size = entry.size;
    node->parent = parent;
    if (entry.folder) {
        QDir().mkpath(path);
    } else {
        QFile file(path);
        // Opening for writing creates the empty file; it closes when file goes out of scope.
        file.open(QIODevice::WriteOnly);
    }
    for (const auto& child : entry.children) {
        // Each child's path is its parent's plus a slash and its name, and it links back to this
        // node.
        node->children.push_back(build(path + "/" + child.name, child, node));
    }
    return node;
}

// A home folder of 96 GB.
NodePtr madeUpHome(const QString& folder) {
    // The top folders give 88.6 GB of the 96. Their order is used by index: 0 Videos, 1 Projects,
    // 2 .cache, 4 Downloads.
    const Entry home{
        "ada",
        96 * GB,
        {{"Videos",
          31 * GB,
          {{"Trip to Lisbon", 12 * GB},
           {"Screen recordings", 8 * GB},
           {"render-final.mov", 5 * GB, {}, false},
           // A name may hold any byte but "/": it shows on one line.
           {"Old\nclips", 3 * GB}}},
         {"Projects", 18 * GB, {{"atlas", 7 * GB}, {"photon", 5 * GB}, {"node_modules", 2 * GB}}},
         {".cache", 12 * GB, {{"thumbnails", 5 * GB}, {"pip", 3 * GB}}},
         {"Music", 9 * GB, {{"Lossless", 6 * GB}}},
         {"Downloads",
          7 * GB,
          {{"ubuntu-24.04.iso", 5 * GB, {}, false}, {"drivers.zip", 900 * MB, {}, false}}},
         {"Pictures", 5 * GB, {{"2024", 3 * GB}, {"2023", 1 * GB}}},
         {"Documents", 3 * GB, {{"Scans", 1 * GB}}},
         {".local", 2 * GB, {{"share", 2 * GB}}},
         {"backup.tar.gz", 1 * GB, {}, false},
         {"Desktop", 600 * MB}}};
    return build(folder + "/ada", home, nullptr);
}

// A made-up home of its own, answered as the map, a failure, or a walk that reports once and
// waits until the page goes.
class GalleryLens final : public LensEngine {
public:
    enum class Answer { map, failure, held };

    // folder_ is declared before tree_, so the temporary folder exists when the home is built in
    // it.
    explicit GalleryLens(Answer answer) : answer_(answer), tree_(madeUpHome(folder_.path())) {}

    NodePtr scan(const std::string&, std::int64_t, int, const ferrow::ProgressHandler& progress,
                 std::stop_token) override {
        // A held walk reports one progress with no fraction, then blocks until release() and
        // returns nothing.
        if (answer_ == Answer::held) {
            progress(ferrow::ScanProgress{std::nullopt, "125,000 files · /Projects/atlas/build"});
            released_.wait();
            return nullptr;
        }
        // Failure is a walk that returns no tree.
        return answer_ == Answer::map ? tree_ : nullptr;
    }
    std::string homeFolder() override { return tree_->path; }
    std::string diskFolder() override { return "/"; }
    std::string diskName() override { return "Linux Disk"; }

    const NodePtr& tree() const { return tree_; }
    // Fulfils the promise, which may happen only once; the page's destructor calls it.
    void release() { release_.set_value(); }

private:
    QTemporaryDir folder_;
    Answer answer_;
    NodePtr tree_;
    std::promise<void> release_;
    // Declared after release_, so the promise exists when its future is taken.
    std::shared_future<void> released_ = release_.get_future().share();
};

// The screen over an application state of its own, with the fixed system figures.
class LensPage final : public AppStatePage {
public:
    // Delegates so one lens is both given to the state's engines and kept by the page.
    explicit LensPage(GalleryLens::Answer answer)
        : LensPage(std::make_shared<GalleryLens>(answer)) {}
    // A held walk ends before the state waits for it.
    ~LensPage() override { lens_->release(); }

    SpaceLensModel& model() { return app().lens(); }
    const NodePtr& tree() const { return lens_->tree(); }

    // Lets events run until `done` holds (at most two seconds).
    template <typename Condition> void runUntil(Condition done) {
        // The single-shot timer goes inactive when its timeout is handled, which these
        // processEvents calls do, in 20 ms slices.
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(2000);
        while (!done() && deadline.isActive()) {
            loop.processEvents(QEventLoop::AllEvents, 20);
        }
    }

    void build() {
        model().scan();
        runUntil([this] { return !model().phase().isScanning(); });
    }
    // Lets the chart shown be drawn (it is drawn on a worker).
    void drawChart() {
        runUntil([this] {
            const LensContent* content = screen_->content();
            // No content means there is no chart to wait for.
            return content == nullptr || !content->chart()->isDrawing();
        });
    }

private:
    explicit LensPage(std::shared_ptr<GalleryLens> lens)
        : AppStatePage(engines(lens)), lens_(std::move(lens)) {
        screen_ = new SpaceLensScreen(app());
        place(screen_);
    }

    // Only the lens and system engines are replaced.
    static EngineServices engines(std::shared_ptr<GalleryLens> lens) {
        EngineServices engines = EngineServices::standard();
        engines.lens = std::move(lens);
        engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
        return engines;
    }

    std::shared_ptr<GalleryLens> lens_;
    SpaceLensScreen* screen_ = nullptr;
};

// The map answer with no scan started, so the screen stays idle.
std::unique_ptr<QWidget> idle() {
    return std::make_unique<LensPage>(GalleryLens::Answer::map);
}

std::unique_ptr<QWidget> scanning() {
    auto page = std::make_unique<LensPage>(GalleryLens::Answer::held);
    page->model().scan();
    // Returns once the held walk's progress has reached the model. The walk stays blocked until
    // the page is destroyed.
    page->runUntil([&] { return page->model().phase().progress().has_value(); });
    return page;
}

std::unique_ptr<QWidget> map(bool hover, bool inside) {
    auto page = std::make_unique<LensPage>(GalleryLens::Answer::map);
    page->build();
    SpaceLensModel& model = page->model();
    if (inside) {
        // Opens Videos when inside is set.
        model.open(page->tree()->children[0]);
    }
    // Selects .cache and Downloads; hover adds Projects.
    model.setSelected({page->tree()->children[2]->path, page->tree()->children[4]->path});
    if (hover) {
        model.setHovered(page->tree()->children[1]);
    }
    page->drawChart();
    return page;
}

std::unique_ptr<QWidget> failed() {
    auto page = std::make_unique<LensPage>(GalleryLens::Answer::failure);
    // A custom root that is never made on disk. The failure lens returns no tree, so the scan
    // fails.
    page->model().setRoot(SpaceLensModel::Root::custom("/media/ada/Archive"));
    page->build();
    return page;
}

} // namespace

void addSpaceLensPages(Registry& registry) {
    const QSize size(1040, 760);
    registry.addScreen({QStringLiteral("spacelens-idle"), size, idle, Module::spaceLens});
    registry.addScreen({QStringLiteral("spacelens-scanning"), size, scanning, Module::spaceLens});
    registry.addScreen({QStringLiteral("spacelens-map"), size, [] { return map(false, false); },
                        Module::spaceLens});
    registry.addScreen({QStringLiteral("spacelens-map-hover"), size,
                        [] { return map(true, false); }, Module::spaceLens});
    registry.addScreen({QStringLiteral("spacelens-folder"), size, [] { return map(false, true); },
                        Module::spaceLens});
    registry.addScreen({QStringLiteral("spacelens-failed"), size, failed, Module::spaceLens});
}

} // namespace brimvale::gallery
