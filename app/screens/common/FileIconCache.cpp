/*
 * Caches file icons by the bytes of their path. The first request for a path renders the icon at
 * the cache's side and the given ratio, and later requests return the stored pixmap.
 */
#include "common/FileIconCache.h"

#include "design/results/FileIcon.h"
#include "models/PathTexts.h"

namespace brimvale {

QPixmap FileIconCache::pixmap(const std::string& path, qreal devicePixelRatio) {
    const QByteArray key = QByteArray::fromStdString(path);
    auto found = icons_.constFind(key);
    if (found == icons_.constEnd()) {
        found = icons_.insert(
            key, FileIcons::pixmap(pathtexts::iconPath(path), side_, devicePixelRatio));
    }
    return *found;
}

} // namespace brimvale
