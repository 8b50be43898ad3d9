#include "host/photos/ThumbnailDecoder.h"

#include "platform/fs/RegularFile.h"

#include <QFile>
#include <QImageReader>

namespace ferrow {

std::optional<QImage> decodeThumbnail(QIODevice& device, int maxSide) {
    if (maxSide <= 0) {
        return std::nullopt;
    }
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // Stored (not yet turned) dimensions: fitting into a square does not depend on the turn.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > maxSide || stored.height() > maxSide)) {
        QSize fitted = stored.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
        reader.setScaledSize(fitted.expandedTo(QSize(1, 1)));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return std::nullopt;
    }
    if (image.width() > maxSide || image.height() > maxSide) {
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

std::optional<QImage> decodeThumbnail(const std::string& path, int maxSide) {
    // Opened by its raw bytes, and only when it is a regular file (a pipe would block).
    const auto opened = platform::RegularFile::open(path, platform::LastLink::follow);
    QFile file;
    if (!opened ||
        !file.open(opened->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return std::nullopt;
    }
    return decodeThumbnail(file, maxSide);
}

} // namespace ferrow
