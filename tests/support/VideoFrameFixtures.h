#pragma once

#include "support/TempDir.h"

#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow::testsupport {

// A picture of one colour, 64 x 36 pixels: what a video's frame looks like to a test.
inline QImage framePicture(const QColor& colour) {
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Writes a picture into a thumbnail cache folder ("<cacheHome>/thumbnails/<size>/<name>") with
// the texts a desktop program files with it.
inline void writeCachedThumbnail(const std::string& cacheHome, const std::string& size,
                                 const std::string& name, const std::string& uri,
                                 std::int64_t mtime, const QColor& colour) {
    const std::string path = cacheHome + "/thumbnails/" + size + "/" + name;
    makeDirs(cacheHome + "/thumbnails/" + size);
    // Set on the image: the writer's own setText() folds keys into one text split at ':'.
    QImage picture = framePicture(colour);
    picture.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
    picture.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
    QImageWriter(QString::fromStdString(path), "png").write(picture);
}

// A stand-in for the thumbnailer program in `folder`: it records its arguments (each ended by a
// zero byte, so line breaks in them survive) and copies a picture of `colour` to the path after
// "-o". With `works` false it writes nothing and fails.
class FakeThumbnailer {
public:
    FakeThumbnailer(const std::string& folder, const QColor& colour, bool works = true)
        : path_(folder + "/ffmpegthumbnailer"), log_(folder + "/thumbnailer.log") {
        const std::string picture = folder + "/thumbnailer-frame.png";
        makeDirs(folder);
        framePicture(colour).save(QString::fromStdString(picture), "PNG");
        writeFile(path_, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + log_ + "'\n" +
                             (works ? "out=''\nwhile [ $# -gt 0 ]; do\n"
                                      "  case \"$1\" in -o) out=\"$2\"; shift ;; esac\n"
                                      "  shift\ndone\ncp '" +
                                          picture + "' \"$out\"\n"
                                    : std::string("exit 1\n")));
        ::chmod(path_.c_str(), 0755);
    }

    const std::string& path() const { return path_; }

    // The arguments of the last run; none before the first.
    std::vector<std::string> lastArguments() const {
        std::vector<std::string> arguments;
        const std::string text = readFile(log_);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\0', start);
            arguments.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

private:
    std::string path_;
    std::string log_;
};

} // namespace ferrow::testsupport
