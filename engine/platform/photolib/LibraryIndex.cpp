/*
 * Reads the favourite and hidden marks from the JSON index in the library root with Qt's JSON
 * parser; each key's array of strings becomes a set of identifiers.
 */
#include "platform/photolib/LibraryIndex.h"

#include "platform/fs/RegularFile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ferrow::platform {
namespace {

// Far more than the marks of any real library.
constexpr std::int64_t maximumIndexBytes = 8 * 1024 * 1024;

std::set<std::string> identifiers(const QJsonValue& value) {
    std::set<std::string> result;
    const QJsonArray entries = value.toArray();
    for (const auto& entry : entries) {
        // Entries that are not strings are skipped, and duplicates collapse into one set member.
        if (entry.isString()) {
            result.insert(entry.toString().toStdString());
        }
    }
    return result;
}

} // namespace

LibraryIndex LibraryIndex::read(const std::string& root) {
    const auto file = RegularFile::open(root + "/" + fileName);
    // A missing file, or one over 8 MiB, yields an empty index.
    if (!file || file->size() > maximumIndexBytes) {
        return {};
    }
    const std::string text = file->readPrefix(static_cast<std::size_t>(file->size()));
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Invalid JSON, or a top-level array, yields an empty index.
    if (!document.isObject()) {
        return {};
    }
    const QJsonObject object = document.object();
    // A missing key gives an empty array and so an empty set.
    return LibraryIndex{identifiers(object.value("favorites")),
                        identifiers(object.value("hidden"))};
}

} // namespace ferrow::platform
