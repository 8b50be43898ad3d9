#include "platform/thumbnails/SharedThumbnails.h"

#include "platform/Environment.h"
#include "platform/desktop/Desktop.h"
#include "platform/fs/RegularFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>

#include <array>
#include <string_view>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

// The sizes of the cache, the largest first: the grid shows them at about 300 pixels.
constexpr std::array<std::string_view, 3> sizeFolders{"x-large", "large", "normal"};
// A cached picture is at most 1024 pixels square; anything much larger is not one.
constexpr std::int64_t maxThumbnailBytes = 16 * 1024 * 1024;

// The sub-delimiters GLib leaves unescaped in a file URI's path.
constexpr std::string_view keptByGlib = "!$&'()*+,:=@";

std::string withSubDelimiters(const std::string& encoded) {
    std::string uri;
    uri.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const QByteArray escape = QByteArray::fromStdString(encoded.substr(i, 3));
            const QByteArray byte = QByteArray::fromPercentEncoding(escape);
            if (byte.size() == 1 && keptByGlib.find(byte.front()) != std::string_view::npos) {
                uri += byte.front();
                i += 2;
                continue;
            }
        }
        uri += encoded[i];
    }
    return uri;
}

// Whether the picture's texts say it was made of this very file as it is now.
bool describes(const QString& uri, const QString& mtime, const std::string& path,
               const struct stat& status) {
    bool number = false;
    const qlonglong seconds = mtime.trimmed().toLongLong(&number);
    if (!number || seconds != static_cast<qlonglong>(status.st_mtim.tv_sec)) {
        return false;
    }
    // The URI names the file whatever escaping its writer chose.
    return QByteArray::fromPercentEncoding(uri.toLatin1()) ==
           QByteArray::fromStdString("file://" + path);
}

std::optional<QImage> matchingPicture(const std::string& file, const std::string& path,
                                      const struct stat& status) {
    const auto opened = RegularFile::open(file);
    QFile device;
    if (!opened || opened->size() > maxThumbnailBytes ||
        !device.open(opened->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return std::nullopt;
    }
    // The texts are read from the image: the reader's own text() splits keys at their first
    // ':', which "Thumb::URI" holds.
    QImageReader reader(&device, "png");
    QImage image;
    if (!reader.read(&image) || image.isNull() ||
        !describes(image.text(QStringLiteral("Thumb::URI")),
                   image.text(QStringLiteral("Thumb::MTime")), path, status)) {
        return std::nullopt;
    }
    return image;
}

} // namespace

std::vector<std::string> thumbnailUris(const std::string& path) {
    const std::string encoded = fileUri(path);
    const std::string glib = withSubDelimiters(encoded);
    if (glib == encoded) {
        return {encoded};
    }
    return {glib, encoded};
}

std::string thumbnailFileName(const std::string& uri) {
    return QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5)
               .toHex()
               .toStdString() +
           ".png";
}

std::optional<QImage> sharedThumbnail(const std::string& path) {
    struct stat status {};
    if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const std::string cache = Environment::current()->cacheHome + "/thumbnails/";
    const std::vector<std::string> uris = thumbnailUris(path);
    for (const std::string_view size : sizeFolders) {
        for (const std::string& uri : uris) {
            const std::string file = cache + std::string(size) + "/" + thumbnailFileName(uri);
            if (auto image = matchingPicture(file, path, status)) {
                return image;
            }
        }
    }
    return std::nullopt;
}

} // namespace ferrow::platform
