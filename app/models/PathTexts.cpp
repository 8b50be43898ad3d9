#include "models/PathTexts.h"

#include "platform/HomePaths.h"
#include "platform/desktop/Desktop.h"
#include "platform/fs/PathChecks.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <optional>

namespace brimvale::pathtexts {

namespace {

constexpr char16_t returnMark = 0x21B5; // "↵"
constexpr char16_t replacement = QChar::ReplacementCharacter;
constexpr char16_t lastResort = u'?';

bool isLineBreak(char16_t code) {
    return (code >= 0x0A && code <= 0x0D) || code == 0x85 || code == 0x2028 || code == 0x2029;
}

// U+2400 to U+241F picture each control character: "␊" for a newline, "␉" for a tab; "␤" stands
// for the other line breaks.
char16_t pictureOf(char16_t code) {
    return code < 0x20 ? char16_t(0x2400 + code) : char16_t(0x2424);
}

// The marks that may stand in for a character, best first, the last always drawn; none for a
// character shown as it is.
std::optional<std::array<char16_t, 3>> marksFor(char16_t code) {
    if (isLineBreak(code)) {
        return std::array{returnMark, pictureOf(code), lastResort};
    }
    if (code < 0x20) {
        return std::array{pictureOf(code), replacement, lastResort};
    }
    if (code == 0x7F) {
        return std::array{char16_t(0x2421), replacement, lastResort}; // "␡"
    }
    if ((code >= 0x80 && code < 0xA0) || code == replacement) {
        return std::array{replacement, lastResort, lastResort};
    }
    return std::nullopt;
}

} // namespace

QString oneLine(QString text) {
    // The interface font (with the fonts it falls back on) is asked only once a name needs a mark.
    std::optional<QFontMetrics> metrics;
    for (QChar& character : text) {
        const auto marks = marksFor(character.unicode());
        if (!marks) {
            continue;
        }
        if (!metrics && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
            metrics.emplace(QGuiApplication::font());
        }
        const auto drawn = std::ranges::find_if(*marks, [&](char16_t mark) {
            return mark == lastResort || (metrics && metrics->inFont(QChar(mark)));
        });
        character = QChar(*drawn);
    }
    return text;
}

QString shown(QByteArrayView path) {
    return oneLine(QString::fromUtf8(path));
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
