/*
 * Turns the result of the unreadable-folder probe into translated texts: a one-line count, the
 * count with the first folders named, and one line per folder with its reason. Every text uses the
 * "ReadabilityTexts" translation context. Paths are shortened with the home folder written "~".
 */
#include "screens/common/ReadabilityTexts.h"

#include "models/PathTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace brimvale::readabilitytexts {
namespace {

// How many folders naming lists before it adds an ellipsis. With 5 folders it names the first 2
// and then appends "…".
constexpr qsizetype namedFolders = 2;

QString count(const std::vector<ferrow::UnreadableFolder>& folders) {
    const int n = static_cast<int>(folders.size());
    // Passing the count as %n lets each translation pick its singular or plural form.
    return QCoreApplication::translate("ReadabilityTexts", "%n folder(s) Brimvale can't read",
                                       nullptr, n);
}

} // namespace

QString summary(const std::optional<std::vector<ferrow::UnreadableFolder>>& folders) {
    // A missing vector means the probe has not answered yet; an empty one means it found nothing.
    if (!folders) {
        return QCoreApplication::translate("ReadabilityTexts", "Checking folders…");
    }
    return folders->empty()
               ? QCoreApplication::translate("ReadabilityTexts", "All folders readable")
               : count(*folders);
}

QString naming(const std::vector<ferrow::UnreadableFolder>& folders) {
    if (folders.empty()) {
        return {};
    }
    QStringList named;
    for (qsizetype i = 0; i < qsizetype(folders.size()) && i < namedFolders; ++i) {
        named.append(pathtexts::abbreviated(folders[std::size_t(i)].path));
    }
    if (qsizetype(folders.size()) > namedFolders) {
        named.append(QStringLiteral("…"));
    }
    return QCoreApplication::translate("ReadabilityTexts", "%1: %2")
        .arg(count(folders), named.join(QStringLiteral(", ")));
}

QString details(const std::vector<ferrow::UnreadableFolder>& folders) {
    QStringList lines;
    for (const auto& folder : folders) {
        lines.append(
            QCoreApplication::translate("ReadabilityTexts", "%1: %2")
                .arg(pathtexts::abbreviated(folder.path), QString::fromStdString(folder.reason)));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace brimvale::readabilitytexts
