// The Photos screen in each of its states, over a made-up library: access off, access not asked,
// the start page, scanning, every tab with results, an empty tab and an empty library.
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"
#include "models/modules/PhotosModel.h"
#include "platform/Environment.h"
#include "screens/photos/PhotosScreen.h"
#include "screens/photos/ThumbnailCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>

#include <condition_variable>
#include <mutex>

namespace brimvale::gallery {
namespace {

using ferrow::PhotoGroup;
using ferrow::PhotoItem;
using ferrow::PhotoScanResult;
using ferrow::platform::PhotoAuthorizationStatus;

// A library made up for the pictures: canned answers, painted thumbnails, and a scan that can be
// held open (for the scanning state) until the page goes.
class MadeUpLibrary final : public PhotoEngine {
public:
    // Set by each page before the model is used. status answers authorization(), answer is what
    // scan() returns, and holdScan makes scan() block.
    PhotoAuthorizationStatus status = PhotoAuthorizationStatus::authorized;
    PhotoScanResult answer;
    bool holdScan = false;

    PhotoAuthorizationStatus authorization() override { return status; }
    // Access is granted exactly when PhotosModel::grants accepts the preset status. status itself
    // never changes.
    bool requestAccess() override { return PhotosModel::grants(status); }
    PhotoScanResult scan(const ferrow::PhotoScanOptions&, const ferrow::ProgressHandler& progress,
                         std::stop_token) override {
        // When held, progress of 0.42 is reported before blocking, so the model shows the scanning
        // state while this call stays open. The stop token is unnamed and unused, so only
        // release() lets the scan return.
        if (holdScan) {
            progress(ferrow::ScanProgress{.fraction = 0.42,
                                          .message = "Comparing look-alikes · 840 of 2000"});
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wakeups and a release() that comes before the wait
            // begins.
            released_.wait(lock, [this] { return released; });
        }
        return answer;
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>&) override {
        // Every deletion request fails with this message, so the library never shrinks.
        return Failure{QStringLiteral("The gallery deletes nothing.")};
    }
    std::optional<QImage> thumbnail(const std::string& id, int side) override {
        // The hash of the id, taken modulo 360, gives a hue from 0 to 359. The colours of each
        // thumbnail are offsets from that hue.
        const auto seed = static_cast<int>(qHash(QString::fromStdString(id)) % 360);
        // Ids under "Videos/" get a 16:9 film frame. Every other id gets a 4:3 picture, so side
        // 200 gives a 200 by 150 image.
        if (id.starts_with("Videos/")) {
            return filmFrame(seed, side);
        }
        // A landscape-like picture whose colours follow the identifier.
        QImage image(side, side * 3 / 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, image.height());
        sky.setColorAt(0, QColor::fromHsv(seed, 90, 235));
        sky.setColorAt(1, QColor::fromHsv((seed + 40) % 360, 140, 150));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((seed + 180) % 360, 120, 110));
        // A wide ellipse centred near the bottom left forms a hill. A small disc of radius 8% of
        // side, placed at the upper right, forms the sun.
        painter.drawEllipse(QPointF(image.width() * 0.3, image.height() * 0.9), image.width() * 0.5,
                            image.height() * 0.35);
        painter.setBrush(QColor::fromHsv((seed + 60) % 360, 60, 250));
        painter.drawEllipse(QPointF(image.width() * 0.75, image.height() * 0.25), side * 0.08,
                            side * 0.08);
        return image;
    }
    // A wide frame as a thumbnailer takes from a film: an evening scene with a bright horizon,
    // figures against it and the dark foot that the tile's caption sits on.
    static QImage filmFrame(int seed, int side) {
        // The height is side * 9 / 16, in integers, so side 320 gives 320 by 180.
        QImage image(side, side * 9 / 16, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, image.height());
        sky.setColorAt(0, QColor::fromHsv((seed + 220) % 360, 120, 90));
        sky.setColorAt(0.55, QColor::fromHsv((seed + 20) % 360, 170, 240));
        sky.setColorAt(1, QColor::fromHsv((seed + 300) % 360, 90, 60));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((seed + 40) % 360, 60, 255));
        // The sun's centre runs from 45% to 84% of the width as seed % 40 goes from 0 to 39. Seed
        // 17 puts it at 62%.
        painter.drawEllipse(
            QPointF(image.width() * (0.45 + (seed % 40) / 100.0), image.height() * 0.55),
            side * 0.07, side * 0.07);
        painter.setBrush(QColor(20, 18, 28));
        // Three figures stand at 20%, 32% and 44% of the width. Their bodies alternate between 34%
        // and 40% of the height, each with a round head just above, drawn in one dark colour.
        for (int i = 0; i < 3; ++i) {
            const qreal x = image.width() * (0.2 + 0.12 * i);
            const qreal height = image.height() * (0.34 + 0.06 * (i % 2));
            painter.drawRoundedRect(QRectF(x, image.height() - height, side * 0.05, height), 4, 4);
            painter.drawEllipse(QPointF(x + side * 0.025, image.height() - height - side * 0.03),
                                side * 0.028, side * 0.028);
        }
        return image;
    }
    // The flag is set under the lock and the notification is sent after it is dropped. Any scan
    // blocked in wait then returns answer.
    void release() {
        {
            const std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_ and never reset. After release(), later held scans pass the wait at once.
    bool released = false;
};

// Every item gets the same 4032 by 3024 pixel size. minute sets its order in time, and items with
// equal minutes share one creation date.
PhotoItem item(const std::string& id, std::int64_t size, int minute, bool video = false,
               double duration = 0) {
    using namespace std::chrono;
    // 2024-05-18 09:00 UTC, then a minute per photo.
    const system_clock::time_point start{seconds(1'716'022'800)};
    PhotoItem made;
    made.id = id;
    made.creationDate = start + minutes(minute);
    made.size = size;
    made.isVideo = video;
    made.duration = duration;
    made.pixelWidth = 4032;
    made.pixelHeight = 3024;
    return made;
}

PhotoScanResult madeUpResult() {
    PhotoScanResult result;
    result.totalCount = 12480;
    result.totalBytes = 48'300'000'000;
    result.groups = {
        PhotoGroup{.id = "sim-1",
                   .kind = PhotoGroup::Kind::similar,
                   .items = {item("IMG_2201.jpg", 3'400'000, 0), item("IMG_2202.jpg", 3'600'000, 0),
                             item("IMG_2203.jpg", 3'500'000, 0),
                             item("IMG_2204.jpg", 3'300'000, 1)},
                   .bestID = "IMG_2202.jpg",
                   .reasons = {"Best aesthetics score", "Score 0.62"}},
        PhotoGroup{
            .id = "sim-2",
            .kind = PhotoGroup::Kind::similar,
            .items = {item("IMG_3310.jpg", 2'900'000, 90), item("IMG_3311.jpg", 2'800'000, 91)},
            .bestID = "IMG_3310.jpg",
            .reasons = {"Best aesthetics score"}},
        PhotoGroup{.id = "dup-1",
                   .kind = PhotoGroup::Kind::duplicate,
                   .items = {item("Trips/beach.jpg", 4'100'000, 300),
                             item("Trips/beach copy.jpg", 4'100'000, 300)},
                   .bestID = "Trips/beach.jpg",
                   .reasons = {"Exact copy"}},
    };
    // The copy in the duplicate group loses its creation date, so one tile of that group has none.
    result.groups[2].items[1].creationDate.reset();
    // Seven screenshots whose sizes grow by 31000 bytes each, from 420000 to 606000 (i = 6), taken
    // at minutes 400 to 406.
    for (int i = 0; i < 7; ++i) {
        result.screenshots.push_back(
            item("Screenshot " + std::to_string(i) + ".png", 420'000 + i * 31'000, 400 + i));
    }
    // Running times from the films' headers; the recording's header gives none.
    result.largeVideos = {
        item("Videos/holiday.mp4", 1'840'000'000, 500, true, 1834),
        item("Videos/Concert at the harbour, full set (4K).mov", 1'220'000'000, 520, true, 5012),
        item("Videos/Screen Recording 2024-05-18.webm", 640'000'000, 530, true),
        item("Videos/birthday.m4v", 410'000'000, 540, true, 47),
        item("Videos/drone flight.mp4", 236'000'000, 560, true, 312)};
    result.blurry = {item("IMG_4001.jpg", 2'100'000, 600), item("IMG_4020.jpg", 2'400'000, 640),
                     item("IMG_4107.jpg", 1'900'000, 700)};
    return result;
}

// The environment of the pictures: this machine's, with the photo library in "~/Pictures"
// whatever its own picture folder is.
ferrow::platform::Environment picturesInHome() {
    // Starts from the current environment, dereferenced as returned, and changes only the pictures
    // folder.
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.picturesFolder = environment.home + "/Pictures";
    return environment;
}

// The screen over an application state of its own, with the fixed system figures.
class Holder final : public AppStatePage {
public:
    // setUp runs on the photos model before PhotosScreen is made, so the screen opens already in
    // the prepared state. environment_ is initialised before the body runs, so setup and screen
    // see the pictures folder under home.
    Holder(const std::shared_ptr<MadeUpLibrary>& library,
           const std::function<void(PhotosModel&)>& setUp)
        : AppStatePage(engines(library)), library_(library) {
        setUp(app().photos());
        screen_ = new PhotosScreen(app());
        place(screen_);
    }
    // A held scan ends before the state waits for it.
    ~Holder() override { library_->release(); }

    // Paints once at the page's size and waits for the thumbnails asked for meanwhile.
    void settle(QSize size) {
        // One grab paints the screen at the page's size, which makes it ask for thumbnails. Events
        // then run until none are pending or 5 seconds have passed.
        resize(size);
        grab();
        QElapsedTimer timer;
        timer.start();
        while (screen_->thumbnails().pending() > 0 && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

private:
    static EngineServices engines(std::shared_ptr<MadeUpLibrary> library) {
        EngineServices engines = EngineServices::standard();
        engines.photos = std::move(library);
        engines.system = std::make_shared<FixedSystemEngine>(494'000'000'000, 182'000'000'000);
        return engines;
    }

    ferrow::platform::ScopedEnvironment environment_{picturesInHome()};
    // Kept so the destructor can release a held scan.
    std::shared_ptr<MadeUpLibrary> library_;
    PhotosScreen* screen_ = nullptr;
};

// Runs events until the condition holds (at most a few seconds).
void until(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    // Gives up after 5000 ms and returns either way. Callers do not check whether the condition
    // held.
    while (!condition() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Pages are registered at 980 by 760 and settled 32 smaller each way, at 948 by 728.
const QSize pageSize(980, 760);

void addPage(Registry& registry, const QString& name, PhotoAuthorizationStatus status,
             std::function<void(MadeUpLibrary&, PhotosModel&)> setUp) {
    registry.addScreen(Page{name, pageSize,
                            [status, setUp] {
                                // A new library per build gives each page a state of its own.
                                // status is set before the Holder exists, so authorization answers
                                // correctly from the start.
                                auto library = std::make_shared<MadeUpLibrary>();
                                library->status = status;
                                auto holder = std::make_unique<Holder>(
                                    library, [&](PhotosModel& model) { setUp(*library, model); });
                                holder->settle(pageSize - QSize(32, 32));
                                return std::unique_ptr<QWidget>(std::move(holder));
                            },
                            Module::photos});
}

void scanned(MadeUpLibrary& library, PhotosModel& model, PhotoScanResult result,
             PhotosModel::Tab tab) {
    // answer must be set before scan() starts, because the library returns whatever answer holds
    // when the scan runs.
    library.answer = std::move(result);
    model.scan();
    until([&] { return model.phase().isDone(); });
    // The tab is switched after the scan is done, or after the five-second limit of until if it
    // never finishes.
    model.setTab(tab);
}

} // namespace

void addPhotosPages(Registry& registry) {
    // The four pages without setup differ only in authorization status, which decides the state
    // the screen opens in.
    addPage(registry, QStringLiteral("photos-access-off"), PhotoAuthorizationStatus::denied,
            [](MadeUpLibrary&, PhotosModel&) {});
    // The pictures folder cannot be read: the reason and the way to the folder.
    addPage(registry, QStringLiteral("photos-access-unreadable"),
            PhotoAuthorizationStatus::restricted, [](MadeUpLibrary&, PhotosModel&) {});
    addPage(registry, QStringLiteral("photos-access-not-asked"),
            PhotoAuthorizationStatus::notDetermined, [](MadeUpLibrary&, PhotosModel&) {});
    addPage(registry, QStringLiteral("photos-start"), PhotoAuthorizationStatus::authorized,
            [](MadeUpLibrary&, PhotosModel&) {});
    addPage(registry, QStringLiteral("photos-scanning"), PhotoAuthorizationStatus::authorized,
            [](MadeUpLibrary& library, PhotosModel& model) {
                // holdScan is set before the scan, so the scan blocks after reporting 0.42. The
                // page waits for that progress to reach the model, and the scan stays open until
                // the Holder is destroyed.
                library.holdScan = true;
                model.scan();
                until([&] { return model.phase().progress().has_value(); });
            });
    addPage(registry, QStringLiteral("photos-empty-library"), PhotoAuthorizationStatus::limited,
            [](MadeUpLibrary& library, PhotosModel& model) {
                // An empty result under limited access shows the library with nothing found.
                scanned(library, model, PhotoScanResult{}, PhotosModel::Tab::similar);
            });
    const std::pair<const char*, PhotosModel::Tab> tabs[] = {
        {"look-alikes", PhotosModel::Tab::similar},
        {"duplicates", PhotosModel::Tab::duplicates},
        {"screenshots", PhotosModel::Tab::screenshots},
        {"large-videos", PhotosModel::Tab::videos},
        {"blurry", PhotosModel::Tab::blurry},
    };
    for (const auto& [name, tab] : tabs) {
        // Names follow the table, for example "photos-results-look-alikes" for the similar tab.
        addPage(registry, QStringLiteral("photos-results-%1").arg(QLatin1String(name)),
                PhotoAuthorizationStatus::authorized,
                [tab](MadeUpLibrary& library, PhotosModel& model) {
                    scanned(library, model, madeUpResult(), tab);
                    if (tab == PhotosModel::Tab::videos) {
                        // The mark is added to whatever the model already selected after the scan,
                        // not put in its place.
                        std::set<std::string> marked = model.selected();
                        marked.insert("Videos/birthday.m4v");
                        model.setSelected(marked);
                    }
                    if (tab == PhotosModel::Tab::screenshots) {
                        std::set<std::string> marked = model.selected();
                        marked.insert("Screenshot 1.png");
                        marked.insert("Screenshot 4.png");
                        model.setSelected(marked);
                    }
                });
    }
    addPage(registry, QStringLiteral("photos-results-empty-tab"),
            PhotoAuthorizationStatus::authorized, [](MadeUpLibrary& library, PhotosModel& model) {
                PhotoScanResult result = madeUpResult();
                // Only the duplicate group is dropped. The duplicates tab is empty while the other
                // tabs keep their results.
                std::erase_if(result.groups, [](const PhotoGroup& group) {
                    return group.kind == PhotoGroup::Kind::duplicate;
                });
                scanned(library, model, result, PhotosModel::Tab::duplicates);
            });
}

} // namespace brimvale::gallery
