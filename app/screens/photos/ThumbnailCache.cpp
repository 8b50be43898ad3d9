#include "screens/photos/ThumbnailCache.h"

#include "models/kit/Pools.h"
#include "models/kit/ThreadHandoff.h"
#include "screens/photos/PhotoPainting.h"

#include <QFutureWatcher>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace brimvale {

namespace {
// About 200 decoded thumbnails of 300 x 225 pixels, or many more at the sizes shown.
constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
// Requests kept waiting at most: a few screens of cells.
constexpr std::size_t queueLimit = 256;

// The key of a shown size: the identifier, a byte no path holds, then the size. The decoded image
// is kept under the identifier alone.
QByteArray shownKey(const QByteArray& id, const QSize& size) {
    return id + '\0' + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
}
} // namespace

ThumbnailCache::ThumbnailCache(std::shared_ptr<PhotoEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)),
      // Half the cores, four at most: decoding must not crowd out the window's own thread; more
      // at once would only hold up the thumbnails in view when the list moves on.
      maxRunning_(std::clamp(QThread::idealThreadCount() / 2, 2, 4)) {}

const QImage* ThumbnailCache::cached(const QByteArray& key) {
    const auto found = images_.find(key);
    if (found == images_.end()) {
        return nullptr;
    }
    uses_.splice(uses_.end(), uses_, found->use);
    return &found->image;
}

std::optional<QImage> ThumbnailCache::thumbnail(const QByteArray& id, const QSize& size,
                                                QWidget* waiting) {
    if (without_.contains(id)) {
        return QImage();
    }
    const QByteArray key = shownKey(id, size);
    if (const QImage* shown = cached(key)) {
        return *shown;
    }
    auto found = loading_.find(key);
    if (found == loading_.end()) {
        found =
            loading_.insert(key, Request{id, size, {}, false, queue_.insert(queue_.begin(), key)});
    } else if (found->queued) {
        // Asked again: it is in view now, so it goes first.
        queue_.splice(queue_.begin(), queue_, *found->queued);
    }
    if (waiting && !found->waiting.contains(waiting)) {
        found->waiting.append(waiting);
        found->forWidgets = true;
    }
    trimQueue();
    startWaiting();
    return std::nullopt;
}

void ThumbnailCache::forget(const QByteArray& id, const QSize& size, QWidget* waiting) {
    const auto found = loading_.find(shownKey(id, size));
    if (found == loading_.end()) {
        return;
    }
    found->waiting.removeAll(waiting);
    found->waiting.removeAll(nullptr);
    if (found->queued && found->forWidgets && found->waiting.isEmpty()) {
        queue_.erase(*found->queued);
        loading_.erase(found);
    }
}

void ThumbnailCache::trimQueue() {
    // The oldest waiting requests that no widget waits for; a grid asks again as it paints.
    auto at = queue_.end();
    while (queue_.size() > queueLimit && at != queue_.begin()) {
        --at;
        const auto found = loading_.find(*at);
        found->waiting.removeAll(nullptr);
        if (found->waiting.isEmpty()) {
            loading_.erase(found);
            at = queue_.erase(at);
        }
    }
}

void ThumbnailCache::startWaiting() {
    while (running_ < maxRunning_ && !queue_.empty()) {
        const QByteArray key = queue_.front();
        queue_.pop_front();
        const auto found = loading_.find(key);
        found->waiting.removeAll(nullptr);
        if (found->forWidgets && found->waiting.isEmpty()) {
            loading_.erase(found); // its widgets went away meanwhile
            continue;
        }
        found->queued.reset();
        start(key);
    }
}

void ThumbnailCache::start(const QByteArray& key) {
    const Request& request = loading_[key];
    std::optional<QImage> decoded;
    if (const QImage* image = cached(request.id)) {
        decoded = *image;
    }
    ++running_;
    auto engine = engine_;
    // The watcher is the cache's child: when the cache goes first, the thumbnail is made and
    // let go on its pool thread, and nothing comes back to the cache.
    auto* watcher = new QFutureWatcher<Made>(this);
    connect(watcher, &QFutureWatcher<Made>::finished, this, [this, watcher, id = request.id, key] {
        handoff::receive(handoff::toGui);
        watcher->deleteLater();
        --running_;
        store(id, key, watcher->result());
        startWaiting();
    });
    watcher->setFuture(detached(Priority::userInitiated, [engine, path = request.id.toStdString(),
                                                          size = request.size, decoded] {
        Made made;
        std::optional<QImage> image = decoded;
        if (!image) {
            image = engine->thumbnail(path, side);
            made.decoded = image.value_or(QImage());
        }
        made.hasImage = image && !image->isNull();
        if (made.hasImage) {
            made.shown = photopaint::filled(*image, size);
        }
        return made;
    }));
}

void ThumbnailCache::keep(const QByteArray& key, QImage image) {
    if (const auto old = images_.find(key); old != images_.end()) {
        bytes_ -= old->image.sizeInBytes();
        uses_.erase(old->use);
        images_.erase(old);
    }
    bytes_ += image.sizeInBytes();
    images_.insert(key, Entry{std::move(image), uses_.insert(uses_.end(), key)});
    while (bytes_ > cacheBytes && uses_.size() > 1) {
        const auto oldest = images_.find(uses_.front());
        bytes_ -= oldest->image.sizeInBytes();
        images_.erase(oldest);
        uses_.pop_front();
    }
}

void ThumbnailCache::store(const QByteArray& id, const QByteArray& key, Made made) {
    if (!made.hasImage) {
        without_.insert(id, true);
    } else {
        if (made.decoded) {
            keep(id, std::move(*made.decoded));
        }
        keep(key, std::move(made.shown));
    }
    const QList<QPointer<QWidget>> widgets = loading_.take(key).waiting;
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget) {
            widget->update();
        }
    }
    emit loaded(id);
}

} // namespace brimvale
