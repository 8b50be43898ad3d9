#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

#include <string>

namespace brimvale {

// The icons of listed files at one size, looked up once per path.
class FileIconCache {
public:
    explicit FileIconCache(int side) : side_(side) {}

    QPixmap pixmap(const std::string& path, qreal devicePixelRatio);
    void clear() { icons_.clear(); }

private:
    int side_;
    QHash<QString, QPixmap> icons_;
};

} // namespace brimvale
