/*
 * Turns clutter file data into display text: sizes, kind titles, relative dates and plain days,
 * and names and folders taken from paths.
 */
#include "clutter/ClutterTexts.h"

#include "core/Paths.h"
#include "core/RelativeDate.h"
#include "models/DisplayText.h"
#include "models/PathTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

namespace brimvale::cluttertexts {

QString bytes(std::int64_t count) {
    return sizeText(count);
}

QString kindTitle(ferrow::ClutterFile::Kind kind) {
    const std::string_view title = ferrow::ClutterFile::title(kind);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

std::chrono::system_clock::time_point lastOpened(const ferrow::ClutterFile& file) {
    // Takes the later of the two times, and the modification time on a tie. A file modified
    // yesterday but read an hour ago counts as opened an hour ago.
    return file.modified >= file.accessed ? file.modified : file.accessed;
}

QString lastOpenedText(const ferrow::ClutterFile& file) {
    return relativeDateText(lastOpened(file), std::chrono::system_clock::now());
}

QString abbreviatedDate(std::chrono::system_clock::time_point moment) {
    // The time goes through milliseconds since the epoch so that QDateTime can give its local
    // calendar day.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    return dayText(QDateTime::fromMSecsSinceEpoch(milliseconds).date());
}

QString fileName(const std::string& path) {
    return pathtexts::shown(ferrow::paths::lastComponent(path));
}

QString folderText(const std::string& path) {
    return pathtexts::abbreviated(ferrow::paths::parent(path));
}

QString foldersText(const std::vector<std::string>& roots) {
    QStringList shown;
    for (const auto& root : roots) {
        shown.push_back(pathtexts::abbreviated(root));
    }
    // The roots are joined with a comma and a space. An empty list gives the label with nothing
    // after it.
    return QCoreApplication::translate("ClutterTexts", "Folders: %1")
        .arg(shown.join(QStringLiteral(", ")));
}

} // namespace brimvale::cluttertexts
