/*
 * Implements the applications area's text helpers on Qt's Unicode-aware types. Each helper
 * converts the UTF-8 std::string to QString, does the work in Qt, and converts back where a string
 * is returned. The locale order keeps its QCollator in a State struct behind a unique_ptr, so the
 * header names no Qt type.
 */
#include "host/apps/AppText.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/fs/FolderListing.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QTextBoundaryFinder>

#include <memory>

namespace ferrow::apptext {

std::vector<std::string> labels(const std::string& text) {
    const auto pieces = nonEmptyPieces(text, '.');
    return {pieces.begin(), pieces.end()};
}

std::string lowercased(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

std::size_t characterCount(const std::string& text) {
    const QString string = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    std::size_t count = 0;
    // toNextBoundary returns -1 once past the last boundary; each boundary after the start closes
    // one grapheme cluster, so a letter followed by a combining accent counts once.
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

struct LocalizedCaseInsensitiveOrder::State {
    // The collator copies the default QLocale when the order is constructed, so it keeps that
    // locale for its whole life.
    QCollator collator{QLocale()};
};

LocalizedCaseInsensitiveOrder::LocalizedCaseInsensitiveOrder() : state_(std::make_unique<State>()) {
    state_->collator.setCaseSensitivity(Qt::CaseInsensitive);
}

LocalizedCaseInsensitiveOrder::~LocalizedCaseInsensitiveOrder() = default;

int LocalizedCaseInsensitiveOrder::compare(const std::string& a, const std::string& b) const {
    return state_->collator.compare(QString::fromStdString(a), QString::fromStdString(b));
}

std::vector<std::string> entryNames(const std::string& folder) {
    return platform::listFolder(folder).names;
}

bool hasExtension(const std::string& path, std::string_view extension) {
    const std::string name = paths::lastComponent(path);
    const std::size_t dot = name.rfind('.');
    // A dot at index 0 is the leading dot of a hidden name such as ".plist", which has no
    // extension. "a.tar.gz" matches "gz" but not "tar.gz", since only the text after the last dot
    // is compared.
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    return std::string_view(name).substr(dot + 1) == extension;
}

} // namespace ferrow::apptext
