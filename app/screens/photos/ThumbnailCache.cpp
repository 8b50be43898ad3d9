#include "screens/photos/ThumbnailCache.h"

#include "models/kit/Pools.h"

#include <QWidget>

namespace brimvale {

namespace {
// About 200 thumbnails of 300 x 225 pixels.
constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
} // namespace

ThumbnailCache::ThumbnailCache(std::shared_ptr<PhotoEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)) {}

std::optional<QImage> ThumbnailCache::thumbnail(const QString& id, QWidget* waiting) {
    if (const auto found = images_.find(id); found != images_.end()) {
        uses_.splice(uses_.end(), uses_, found->use);
        return found->image;
    }
    const bool started = loading_.contains(id);
    auto& widgets = loading_[id];
    if (waiting && !widgets.contains(waiting)) {
        widgets.append(waiting);
    }
    if (!started) {
        auto engine = engine_;
        detached(Priority::userInitiated, [engine, key = id.toStdString()] {
            return engine->thumbnail(key, side);
        }).then(this, [this, id](std::optional<QImage> image) { store(id, std::move(image)); });
    }
    return std::nullopt;
}

void ThumbnailCache::store(const QString& id, std::optional<QImage> image) {
    QImage kept = image.value_or(QImage());
    bytes_ += kept.sizeInBytes();
    images_.insert(id, Entry{std::move(kept), uses_.insert(uses_.end(), id)});
    while (bytes_ > cacheBytes && uses_.size() > 1) {
        const auto oldest = images_.find(uses_.front());
        bytes_ -= oldest->image.sizeInBytes();
        images_.erase(oldest);
        uses_.pop_front();
    }
    const QList<QPointer<QWidget>> widgets = loading_.take(id);
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget) {
            widget->update();
        }
    }
    emit loaded(id);
}

} // namespace brimvale
