#include "screens/common/PathTexts.h"

#include "platform/HomePaths.h"
#include "platform/desktop/Desktop.h"
#include "platform/fs/PathChecks.h"

#include <QByteArray>

namespace brimvale::pathtexts {

QString shown(QByteArrayView path) {
    QString text = QString::fromUtf8(path);
    for (QChar& character : text) {
        const char16_t code = character.unicode();
        if (code < 0x20) {
            // U+2400 to U+241F picture each control character: "␊" for a newline, "␉" for a tab.
            character = QChar(char16_t(0x2400 + code));
        } else if (code == 0x7F) {
            character = QChar(char16_t(0x2421)); // "␡"
        } else if (code == 0x85 || code == 0x2028 || code == 0x2029) {
            character = QChar(char16_t(0x2424)); // "␤": the other line breaks
        } else if (code >= 0x80 && code < 0xA0) {
            character = QChar(QChar::ReplacementCharacter);
        }
    }
    return text;
}

QString iconPath(const std::string& path) {
    QString text = shown(path);
    if (text.toStdString() == path || !ferrow::paths::isDirectory(path)) {
        return text;
    }
    // The text names no folder, so the icon is looked up for one that it does: the root.
    return QStringLiteral("/");
}

QString abbreviated(std::string_view path) {
    return shown(ferrow::paths::abbreviatedPath(path));
}

QUrl fileUrl(const std::string& path) {
    return QUrl::fromEncoded(QByteArray::fromStdString(ferrow::platform::fileUri(path)),
                             QUrl::StrictMode);
}

} // namespace brimvale::pathtexts
