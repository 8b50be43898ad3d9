#include "screens/photos/ThumbnailCache.h"

#include "models/kit/Pools.h"
#include "screens/photos/PhotoPainting.h"

#include <QWidget>

namespace brimvale {

namespace {
// About 200 decoded thumbnails of 300 x 225 pixels, or many more at the sizes shown.
constexpr qsizetype cacheBytes = 64 * 1024 * 1024;

QString shownKey(const QString& id, const QSize& size) {
    return id + QChar(u'\n') + QString::number(size.width()) + QChar(u'x') +
           QString::number(size.height());
}
} // namespace

ThumbnailCache::ThumbnailCache(std::shared_ptr<PhotoEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)) {}

const QImage* ThumbnailCache::cached(const QString& key) {
    const auto found = images_.find(key);
    if (found == images_.end()) {
        return nullptr;
    }
    uses_.splice(uses_.end(), uses_, found->use);
    return &found->image;
}

std::optional<QImage> ThumbnailCache::thumbnail(const QString& id, const QSize& size,
                                                QWidget* waiting) {
    if (without_.contains(id)) {
        return QImage();
    }
    const QString key = shownKey(id, size);
    if (const QImage* shown = cached(key)) {
        return *shown;
    }
    const bool started = loading_.contains(key);
    auto& widgets = loading_[key];
    if (waiting && !widgets.contains(waiting)) {
        widgets.append(waiting);
    }
    if (!started) {
        std::optional<QImage> decoded;
        if (const QImage* image = cached(id)) {
            decoded = *image;
        }
        auto engine = engine_;
        detached(Priority::userInitiated, [engine, path = id.toStdString(), size, decoded] {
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
        }).then(this, [this, id, key](Made made) { store(id, key, std::move(made)); });
    }
    return std::nullopt;
}

void ThumbnailCache::keep(const QString& key, QImage image) {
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

void ThumbnailCache::store(const QString& id, const QString& key, Made made) {
    if (!made.hasImage) {
        without_.insert(id, true);
    } else {
        if (made.decoded) {
            keep(id, std::move(*made.decoded));
        }
        keep(key, std::move(made.shown));
    }
    const QList<QPointer<QWidget>> widgets = loading_.take(key);
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget) {
            widget->update();
        }
    }
    emit loaded(id);
}

} // namespace brimvale
