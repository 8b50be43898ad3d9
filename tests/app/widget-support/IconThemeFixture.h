#pragma once

#include "support/TempDir.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <string>

namespace brimvale::testsupport {

// A hicolor icon theme below a data folder ("<data>/icons/hicolor": its index and one folder of
// 48-pixel application icons), for the icons desktop entries name.
inline void writeIconTheme(const std::string& data) {
    ferrow::testsupport::writeFile(data + "/icons/hicolor/index.theme",
                                   "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                                   "[48x48/apps]\nSize=48\nContext=Applications\n"
                                   "Type=Threshold\n");
}

// A plain square of `color` saved as a PNG at `path`; false when it could not be written.
[[nodiscard]] inline bool writePng(const std::string& path, const QColor& color) {
    ferrow::testsupport::makeDirs(path.substr(0, path.rfind('/')));
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(QString::fromStdString(path), "PNG");
}

// The theme's icon `name` in `color`, below the data folder.
[[nodiscard]] inline bool writeThemeIcon(const std::string& data, const std::string& name,
                                         const QColor& color) {
    return writePng(data + "/icons/hicolor/48x48/apps/" + name + ".png", color);
}

} // namespace brimvale::testsupport
