#include "common/FileIconCache.h"

#include "design/results/FileIcon.h"

namespace brimvale {

QPixmap FileIconCache::pixmap(const std::string& path, qreal devicePixelRatio) {
    const QString key = QString::fromStdString(path);
    auto found = icons_.constFind(key);
    if (found == icons_.constEnd()) {
        found = icons_.insert(key, FileIcons::pixmap(key, side_, devicePixelRatio));
    }
    return *found;
}

} // namespace brimvale
