#pragma once

#include "models/engine/PhotoEngine.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <list>
#include <memory>
#include <optional>

class QWidget;

namespace brimvale {

// Thumbnails of photo-library assets by identifier: decoded by the library on the jobs pool,
// never on the GUI thread, and kept in a memory-bounded cache. A widget that asks for a
// thumbnail not yet decoded gets nothing now and is repainted once it arrives; an asset without
// an image is remembered as such and not asked for again.
class ThumbnailCache final : public QObject {
    Q_OBJECT
public:
    // The side of the square thumbnails are decoded into (aspect kept).
    static constexpr int side = 300;

    explicit ThumbnailCache(std::shared_ptr<PhotoEngine> engine, QObject* parent = nullptr);

    // The thumbnail when it is decoded: an image, or a null image when the asset has none.
    // Nothing while it is still to come; then a decoding is started (once per identifier) and
    // `waiting` is repainted when it ends.
    std::optional<QImage> thumbnail(const QString& id, QWidget* waiting);

    // Decodings started and not yet ended.
    int pending() const { return static_cast<int>(loading_.size()); }

signals:
    // A decoding ended; its thumbnail is in the cache.
    void loaded(const QString& id);

private:
    void store(const QString& id, std::optional<QImage> image);

    struct Entry {
        QImage image;
        std::list<QString>::iterator use;
    };

    std::shared_ptr<PhotoEngine> engine_;
    // Decoded thumbnails, and their identifiers from the least to the most recently used.
    QHash<QString, Entry> images_;
    std::list<QString> uses_;
    qsizetype bytes_ = 0;
    QHash<QString, QList<QPointer<QWidget>>> loading_;
};

} // namespace brimvale
