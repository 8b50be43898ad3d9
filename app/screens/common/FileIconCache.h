#pragma once

#include <QByteArray>
#include <QHash>
#include <QPixmap>

#include <string>

namespace brimvale {

// The icons of listed files at one size, looked up once per path (by its bytes: two names that
// read alike are two files).
class FileIconCache {
public:
    explicit FileIconCache(int side) : side_(side) {}

    QPixmap pixmap(const std::string& path, qreal devicePixelRatio);
    void clear() { icons_.clear(); }

private:
    int side_;
    QHash<QByteArray, QPixmap> icons_;
};

} // namespace brimvale
