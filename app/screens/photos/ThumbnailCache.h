#pragma once

#include "models/engine/PhotoEngine.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <list>
#include <memory>
#include <optional>

class QWidget;

namespace brimvale {

// Thumbnails of photo-library assets by identifier (the asset's bytes, never Qt text, so that two
// names that read alike stay two assets) and shown size: decoded by the library and
// scaled to cover the size on the jobs pool, never on the GUI thread, and kept in a
// memory-bounded cache (with the decoded image, so that another size needs no second decoding).
// A widget that asks for a thumbnail not yet made gets nothing now and is repainted once it
// arrives; an asset without an image is remembered as such and not asked for again.
//
// Only a few thumbnails are made at once; the others wait, the latest asked first, since what
// was painted last is what is in view. A waiting request that nobody waits for any more (see
// forget) is dropped, as are the oldest of a long queue: a cell that is painted again asks again.
class ThumbnailCache final : public QObject {
    Q_OBJECT
public:
    // The side of the square thumbnails are decoded into (aspect kept).
    static constexpr int side = 300;

    explicit ThumbnailCache(std::shared_ptr<PhotoEngine> engine, QObject* parent = nullptr);

    // The thumbnail scaled to cover `size` and cut to it, when it is made: an image, or a null
    // image when the asset has none. Nothing while it is still to come; then it is made (once
    // per identifier and size) and `waiting`, if any, is repainted when it arrives.
    std::optional<QImage> thumbnail(const QByteArray& id, const QSize& size, QWidget* waiting);

    // `waiting` no longer shows this thumbnail: it is not repainted for it, and the request is
    // dropped when it has not started and nobody else waits for it.
    void forget(const QByteArray& id, const QSize& size, QWidget* waiting);

    // Thumbnails asked for and not made yet, started or waiting.
    int pending() const { return static_cast<int>(loading_.size()); }
    // Thumbnails being made now.
    int running() const { return running_; }

signals:
    // A thumbnail of this asset arrived; it is in the cache.
    void loaded(const QByteArray& id);

private:
    // What a job made: the decoded image (when it had to be decoded) and the shown one.
    struct Made {
        std::optional<QImage> decoded;
        QImage shown;
        bool hasImage = false;
    };
    struct Request {
        QByteArray id;
        QSize size;
        QList<QPointer<QWidget>> waiting;
        // Widgets asked for it: once they are all gone, nobody needs it.
        bool forWidgets = false;
        // Its place in the queue while it has not started.
        std::optional<std::list<QByteArray>::iterator> queued;
    };
    void startWaiting();
    void start(const QByteArray& key);
    void trimQueue();
    void store(const QByteArray& id, const QByteArray& key, Made made);
    void keep(const QByteArray& key, QImage image);
    const QImage* cached(const QByteArray& key);

    struct Entry {
        QImage image;
        std::list<QByteArray>::iterator use;
    };

    std::shared_ptr<PhotoEngine> engine_;
    // Images by key, and the keys from the least to the most recently used.
    QHash<QByteArray, Entry> images_;
    std::list<QByteArray> uses_;
    qsizetype bytes_ = 0;
    // Assets the library has no image of.
    QHash<QByteArray, bool> without_;
    QHash<QByteArray, Request> loading_;
    // Requests not started, the latest first.
    std::list<QByteArray> queue_;
    int running_ = 0;
    int maxRunning_;
};

} // namespace brimvale
